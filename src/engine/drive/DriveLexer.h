#pragma once
// Splits one line of a drive script into tokens: words (names, paths, numbers, operators),
// quoted texts and vectors. A word may hold quoted parts (Text@"Time Up".text); they stay in
// its raw text for the path parser.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

namespace rw {

struct DriveToken {
  enum class Kind { Word, Text, Vector };
  Kind kind = Kind::Word;
  std::string text;  // Word: raw text; Text: the text with escapes undone
  Tuple vector;      // Vector: its numbers
  int column = 0;    // 1-based, for messages
  int endColumn = 0;  // one past the token's last character
};

class DriveLexer {
 public:
  // Tokens of one line, comment dropped. False with a message naming the column on a bad
  // quote or vector.
  static bool Lex(std::string_view line, std::vector<DriveToken>& out, std::string& error);
  // Undoes \" and \\ in the quoted text that starts at text[pos] (a '"'); pos ends after the
  // closing quote. False when the quote is not closed or an escape is unknown.
  static bool ReadQuoted(std::string_view text, std::size_t& pos, std::string& out, std::string& error);
};

}  // namespace rw
