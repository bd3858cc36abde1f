#include "platform/posix/line_editor.h"

#include <unistd.h>

namespace plat::posix {

namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kDelete = 0x7f;
constexpr unsigned char kEndOfFileByte = 26;

int KeyOf(const termios& modes, int slot) {
  const unsigned char key = modes.c_cc[slot];
  return key == _POSIX_VDISABLE ? -1 : key;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == kDelete; }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A word, for word erase: letters, digits, '_' and every non-ASCII byte
// (the letters of other scripts).
bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '_' || c >= 0x80;
}

// How many bytes a UTF-8 lead byte announces; 0 for a byte that is none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

unsigned char At(const LineEditor& e, std::size_t i) {
  return static_cast<unsigned char>(e.Line.Data[i]);
}

// Where the last character of the editable part begins: a whole UTF-8
// character when the bytes before the end form one, otherwise the last byte.
std::size_t LastCharacterStart(const LineEditor& e) {
  const std::size_t end = e.Line.Size;
  std::size_t start = end - 1;
  while (start > e.Handed && end - start < 4 && IsContinuation(At(e, start))) --start;
  if (SequenceLength(At(e, start)) == end - start) return start;
  return end - 1;
}

void ShowByte(const EditKeys& keys, unsigned char c, std::string& echo) {
  if (IsControl(c) && c != '\t' && keys.EchoControl) {
    echo += '^';
    echo += static_cast<char>(c ^ 0x40);
  } else {
    echo += static_cast<char>(c);
  }
}

// The columns the character at [start, end) takes on the screen.
std::size_t Width(const LineEditor& e, std::size_t start) {
  const unsigned char c = At(e, start);
  if (c == '\t') {
    // A tab reaches the next tab stop from the column before it.
    std::size_t column = e.Keys.StartColumn;
    for (std::size_t i = 0; i < start; ++i) {
      const unsigned char b = At(e, i);
      if (b == '\t') column = (column | 7) + 1;
      else if (IsControl(b)) column += e.Keys.EchoControl ? 2 : 0;
      else if (!IsContinuation(b)) column += 1;
    }
    return ((column | 7) + 1) - column;
  }
  if (IsControl(c)) return e.Keys.EchoControl ? 2 : 0;
  return 1;
}

// Removes the last character, showing it go when the typing shows.
void EraseLast(LineEditor& e, std::string& echo) {
  const std::size_t start = LastCharacterStart(e);
  if (e.Keys.Echo && e.Keys.EchoErase)
    for (std::size_t n = Width(e, start); n > 0; --n) echo += "\b \b";
  SecretTruncate(e.Line, start);
}

void Erase(LineEditor& e, unsigned char key, std::string& echo) {
  if (e.Line.Size == e.Handed) return;
  if (e.Keys.Echo && !e.Keys.EchoErase) ShowByte(e.Keys, key, echo);
  EraseLast(e, echo);
}

void Kill(LineEditor& e, unsigned char key, std::string& echo) {
  if (e.Line.Size == e.Handed) return;
  if (e.Keys.Echo && e.Keys.EchoKill && e.Keys.EchoKillErase && e.Keys.EchoErase) {
    while (e.Line.Size > e.Handed) EraseLast(e, echo);
    return;
  }
  SecretTruncate(e.Line, e.Handed);
  if (!e.Keys.Echo) return;
  ShowByte(e.Keys, key, echo);
  if (e.Keys.EchoKill) echo += '\n';
}

// As the terminal does: the blanks before the word, then the word.
void WordErase(LineEditor& e, std::string& echo) {
  bool inWord = false;
  while (e.Line.Size > e.Handed) {
    const bool word = IsWordByte(At(e, e.Line.Size - 1));
    if (!word && inWord) break;
    inWord = inWord || word;
    EraseLast(e, echo);
  }
}

void Add(LineEditor& e, unsigned char c, std::string& echo) {
  SecretAppend(e.Line, static_cast<char>(c));
  const bool ends = c == '\n' || c == '\r' || c == kEndOfFileByte;
  if (!ends) {
    if (e.Keys.Echo) ShowByte(e.Keys, c, echo);
    return;
  }
  if (e.Keys.Echo && c == kEndOfFileByte) ShowByte(e.Keys, c, echo);
  if (e.Keys.EchoLineEnd) echo += '\n';
  e.State = EditState::Line;
}

bool Is(int key, unsigned char c) { return key >= 0 && c == key; }

}  // namespace

EditKeys KeysOf(const termios& modes, bool echo, std::string_view prompt) {
  EditKeys keys;
  const bool extended = (modes.c_lflag & IEXTEN) != 0;
  keys.Erase = KeyOf(modes, VERASE);
  keys.Kill = KeyOf(modes, VKILL);
  keys.WordErase = extended ? KeyOf(modes, VWERASE) : -1;
  keys.LiteralNext = extended ? KeyOf(modes, VLNEXT) : -1;
  keys.Reprint = extended ? KeyOf(modes, VREPRINT) : -1;
  keys.EndOfFile = KeyOf(modes, VEOF);
  if (!echo) return keys;
  keys.Echo = (modes.c_lflag & ECHO) != 0;
  keys.EchoLineEnd = (modes.c_lflag & (ECHO | ECHONL)) != 0;
  keys.EchoErase = (modes.c_lflag & ECHOE) != 0;
  keys.EchoKill = (modes.c_lflag & ECHOK) != 0;
  keys.EchoKillErase = (modes.c_lflag & ECHOKE) != 0;
  keys.EchoControl = (modes.c_lflag & ECHOCTL) != 0;
  const std::size_t lineStart = prompt.find_last_of('\n');
  if (lineStart != std::string_view::npos) prompt.remove_prefix(lineStart + 1);
  for (char c : prompt)
    if (!IsContinuation(static_cast<unsigned char>(c))) ++keys.StartColumn;
  return keys;
}

void EditStart(LineEditor& editor, const EditKeys& keys) {
  SecretFree(editor.Line);
  editor.Keys = keys;
  // Control bytes (shown as ^X, and the line ends among them), DEL and the
  // terminal's keys, which may be printable ones.
  editor.Special[0] = ~std::uint64_t{0} >> 32;
  editor.Special[1] = editor.Special[2] = editor.Special[3] = 0;
  for (const int key : {kDelete + 0, keys.Erase, keys.Kill, keys.WordErase, keys.LiteralNext,
                        keys.Reprint, keys.EndOfFile})
    if (key >= 0) editor.Special[key >> 6] |= std::uint64_t{1} << (key & 63);
  editor.Handed = 0;
  editor.Literal = false;
  editor.State = EditState::Typing;
}

void EditByte(LineEditor& e, unsigned char c, std::string& echo) {
  if (e.State != EditState::Typing) return;
  if (e.Literal) {
    e.Literal = false;
    Add(e, c, echo);
    return;
  }
  const EditKeys& k = e.Keys;
  if (c == '\n' || c == '\r') {
    Add(e, c, echo);
  } else if (Is(k.Erase, c) || c == kDelete || c == kBackspace) {
    Erase(e, c, echo);
  } else if (Is(k.Kill, c)) {
    Kill(e, c, echo);
  } else if (Is(k.WordErase, c)) {
    WordErase(e, echo);
  } else if (Is(k.LiteralNext, c)) {
    e.Literal = true;
    // The byte that follows is shown over the ^.
    if (k.Echo && k.EchoControl) echo += "^\b";
  } else if (Is(k.Reprint, c)) {
    // The key, a line end, and the line typed so far on a line of its own.
    if (!k.Echo) return;
    ShowByte(k, c, echo);
    echo += '\n';
    EditReprint(e, echo);
  } else if (Is(k.EndOfFile, c)) {
    // As canonical mode does: typed bytes are handed over as they are; with
    // none since the last hand-over, the input ends.
    if (e.Line.Size == e.Handed)
      e.State = EditState::EndOfInput;
    else
      e.Handed = e.Line.Size;
  } else {
    Add(e, c, echo);
  }
}

void EditBytes(LineEditor& e, const unsigned char* bytes, std::size_t count, std::string& echo) {
  auto special = [&e](unsigned char c) { return (e.Special[c >> 6] >> (c & 63) & 1) != 0; };
  for (std::size_t i = 0; i < count && e.State == EditState::Typing;) {
    std::size_t end = i;
    if (!e.Literal)
      while (end < count && !special(bytes[end])) ++end;
    if (end == i) {
      EditByte(e, bytes[i++], echo);
      continue;
    }
    SecretAppend(e.Line, reinterpret_cast<const char*>(bytes + i), end - i);
    // None of them is a control byte: each shows as it is.
    if (e.Keys.Echo) echo.append(reinterpret_cast<const char*>(bytes + i), end - i);
    i = end;
  }
}

void EditReprint(const LineEditor& e, std::string& echo) {
  if (!e.Keys.Echo) return;
  for (std::size_t i = 0; i < e.Line.Size; ++i) ShowByte(e.Keys, At(e, i), echo);
}

}  // namespace plat::posix
