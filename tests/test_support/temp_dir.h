// Temporary directories for the tests of every folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
class TempDir {
public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velorin-test-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + tmpl);
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  // The path of name inside the directory.
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// A TempDir that is the working directory while it lives; at the end the
// one before is the working directory again, and the directory goes.
class WorkingTempDir : public TempDir {
public:
  WorkingTempDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(path()); }
  ~WorkingTempDir() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }

private:
  std::filesystem::path old_;
};

} // namespace test_support
