"""The ending of every Python end-to-end test, and the ending of the
processes it started."""
import os
import signal
import sys


def finish(failures, passed="PASS"):
    """The end of a test that collected its failures as texts: each printed
    as a FAIL line, then PASS (or passed) or the count, and the exit
    status, 0 only without failures."""
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failed" if failures else passed)
    sys.exit(1 if failures else 0)


def forget_faketime(pid):
    """Removes the shared-memory objects of a faketime wrapper of process id
    pid that was killed: a later wrapper given the same id would fail with
    "sem_open: File exists"."""
    for name in (f"/dev/shm/faketime_shm_{pid}", f"/dev/shm/sem.faketime_sem_{pid}"):
        try:
            os.unlink(name)
        except FileNotFoundError:
            pass


def reap(proc):
    """Kills proc if it is still running and waits for it: the cleanup of
    a test that may have failed with the clock still open."""
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def end_session(proc):
    """Kills the session proc leads (started with start_new_session) if it
    is still running, waits for proc and forgets its faketime wrapper."""
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
    forget_faketime(proc.pid)
