// The notice box's word wrapping: lines broken at blanks to the width,
// notices as paragraphs, UTF-8 counted as characters.
#include <gtest/gtest.h>

#include "notice_text.h"

namespace {

struct WrapCase {
  const char *what;
  const char *notices;
  std::size_t width;
  const char *want;
};

// Each want written out by hand from the rule, not by the code.
const WrapCase kWrapCases[] = {
    {"fits on one line", "the zone is read", 16, "the zone is read"},
    {"exactly the width", "abcd efgh", 9, "abcd efgh"},
    {"one past the width", "abcd efghi", 9, "abcd\nefghi"},
    {"breaks at the last blank that fits", "aa bb cc dd ee", 8, "aa bb cc\ndd ee"},
    {"a word longer than the width alone", "a verylongword b", 5, "a\nverylongword\nb"},
    {"notices are paragraphs", "one two\nthree", 20, "one two\n\nthree"},
    {"a trailing newline leaves no empty paragraph", "one\n", 20, "one"},
    {"runs of blanks are one", "a   b", 10, "a b"},
    {"UTF-8 counts as one character", "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 7,
     "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"},
    {"UTF-8 one past the width", "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9s", 7,
     "\xc3\xa9t\xc3\xa9\n\xc3\xa9t\xc3\xa9s"},
    {"nothing", "", 72, ""},
};

TEST(NoticeText, WrapsAtBlanksToTheWidth) {
  for (const WrapCase &c : kWrapCases)
    EXPECT_EQ(WrapNotices(c.notices, c.width), c.want) << c.what;
}

} // namespace
