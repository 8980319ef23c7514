// A program's output as lines, for tests that compare it line by line.
#pragma once
#include <string>
#include <vector>

namespace test_support {

// The lines of text without their '\n'; a last line that has none is kept
// with "<no line end>" after it, so that a missing newline shows.
inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

} // namespace test_support
