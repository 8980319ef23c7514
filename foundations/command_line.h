// The options of our programs' command lines, read one argument at a time.
// An option with a value takes it from the next argument ("--houses koch")
// or after an equals sign ("--houses=koch"); a flag takes none, so
// "--print=yes" is no flag and falls through to the caller's "unknown".
//
//   CommandLine args(argc, argv);
//   while (args.Next()) {
//     const char *v;
//     if (args.Flag("--print")) ...
//     else if (args.Valued("--houses", &v)) { if (!v) missing; ... }
//     else unknown(args.Current());
//   }
#pragma once

class CommandLine {
public:
  CommandLine(int argc, char **argv) : argc_(argc), argv_(argv) {}

  // Moves to the next argument (the first on the first call); false when
  // none is left.
  bool Next() { return ++i_ < argc_; }

  // The current argument as it was typed.
  const char *Current() const { return argv_[i_]; }

  // True when the current argument is exactly the flag `name`.
  bool Flag(const char *name) const;

  // True when the current argument is the option `name`, alone or as
  // "name=VALUE". *value is then the value: the text after "=", or the next
  // argument, which it uses up; nullptr when the option is the last
  // argument. An empty value after "=" is given as "".
  bool Valued(const char *name, const char **value);

  // Takes the next argument as a further value of the current option
  // ("--events FROM TO"); nullptr when none is left.
  const char *TakeNext() { return i_ + 1 < argc_ ? argv_[++i_] : nullptr; }

private:
  int argc_;
  char **argv_;
  int i_ = 0;
};
