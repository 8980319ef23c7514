// The notice box's text.
#include "notice_text.h"

std::string WrapNotices(const std::string &notices, std::size_t width) {
  std::string out, line, word;
  std::size_t lineChars = 0, wordChars = 0;
  const auto endWord = [&] {
    if (word.empty()) return;
    // The blank counts too: at width 10, "abcde" and "fghi" make 5 + 1 + 4 = 10 and share a line.
    // An empty line takes a word of any length.
    if (lineChars > 0 && lineChars + 1 + wordChars > width) {
      out += line + "\n";
      line.clear();
      lineChars = 0;
    }
    if (lineChars > 0) line += ' ', ++lineChars;
    line += word;
    lineChars += wordChars;
    word.clear();
    wordChars = 0;
  };
  for (const char c : notices) {
    if (c == ' ' || c == '\n') {
      endWord();
      if (c == '\n') {
        out += line + "\n\n";
        line.clear();
        lineChars = 0;
      }
    } else {
      word += c;
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++wordChars;
    }
  }
  endWord();
  if (!line.empty()) out += line;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}
