// The markup of the rich text view, prepared for the toolkit's line parser.
//
// Detection: a text is markup when a "text" element (tag name "text" in any case, after "<" or
// "</" and leading blanks) is opened and a closing tag follows while it is open.
//
// Conversion, token by token (tags and the texts between them):
//   - tags keep their order; line breaks inside a tag are removed;
//   - an element opened while another is open closes the open one first (elements never nest);
//     the closing tag that matched the closed element is then dropped;
//   - texts made only of line breaks are dropped;
//   - a line break in a text inside an element becomes: closing tag, "<br>", the element's opening
//     tag again, so every line carries its own element (a "\r" before the "\n" goes with it);
//     outside an element it becomes "<br>";
//   - the conversion fails for a text with no tag after it, a tag without its ">", and an element
//     still open at the end. Nothing is read past the end of the input.
#pragma once

#include <string>
#include <vector>

// Whether text (length bytes) holds a "text" element as described above.
bool IsTextMarkup(const char* text, int length);
// The converted markup, or false (and *out unspecified) when the markup is refused.
bool ConvertTextMarkup(const char* text, int length, std::string* out);
// Splits converted markup at each "<br>" (the conversion writes every line break tag so); the
// pieces are the lines.
std::vector<std::string> SplitMarkupLines(const std::string& markup);
