// The notice box's text.
#pragma once
#include <cstddef>
#include <string>

// Text for a message box from the clock's notices (one a line): each notice
// a paragraph, paragraphs apart by an empty line, its lines broken at blanks
// to at most width characters (a UTF-8 sequence counts as one). A word
// longer than width stands alone on its line, unbroken.
std::string WrapNotices(const std::string &notices, std::size_t width);
