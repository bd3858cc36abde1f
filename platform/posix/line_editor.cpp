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
  return static_cast<unsigned char>(e.Line[i]);
}

// Where the last character of the editable part begins: a whole UTF-8
// character when the bytes before the end form one, otherwise the last byte.
std::size_t LastCharacterStart(const LineEditor& e) {
  const std::size_t end = e.Line.size();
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

// Moves Column over the echo text not yet counted, as the terminal's output
// moves its cursor; a line end also starts the editable part's column anew.
void Count(LineEditor& e, const std::string& echo) {
  for (std::size_t i = e.Counted; i < echo.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(echo[i]);
    if (c == '\n' || c == '\r') e.Column = e.CanonColumn = 0;
    else if (c == kBackspace) e.Column -= e.Column > 0 ? 1 : 0;
    else if (c == '\t') e.Column = (e.Column | 7) + 1;
    else if (!IsControl(c) && !IsContinuation(c)) ++e.Column;
  }
  e.Counted = echo.size();
}

// The first byte of the editable part: the column it starts at is noted.
void NoteCanonColumn(LineEditor& e, const std::string& echo) {
  if (e.Line.size() != e.Handed) return;
  Count(e, echo);
  e.CanonColumn = e.Column;
}

// The columns a tab at `at` takes: up to the next tab stop from the column
// before it. As the terminal counts them: the characters back to the tab
// before it (which ends on a tab stop), or back to the start of the editable
// part and its column. Each tab erased costs the characters back to the one
// before, so erasing a line is linear.
std::size_t TabWidth(LineEditor& e, std::size_t at, const std::string& echo) {
  Count(e, echo);
  std::size_t columns = 0;
  bool afterTab = false;
  for (std::size_t i = at; i > e.Handed; --i) {
    const unsigned char b = At(e, i - 1);
    if (b == '\t') {
      afterTab = true;
      break;
    }
    if (IsControl(b)) columns += e.Keys.EchoControl ? 2 : 0;
    else if (!IsContinuation(b)) columns += 1;
  }
  if (!afterTab) columns += e.CanonColumn;
  const std::size_t width = 8 - (columns & 7);
  return width < e.Column ? width : e.Column;
}

// The columns the character beginning at `start` takes on the screen.
std::size_t Width(const LineEditor& e, std::size_t start) {
  const unsigned char c = At(e, start);
  if (IsControl(c)) return e.Keys.EchoControl ? 2 : 0;
  return 1;
}

// ECHOPRT: the erased characters that were shown end with a /.
void FinishErasing(LineEditor& e, std::string& echo) {
  if (!e.Erasing) return;
  echo += '/';
  e.Erasing = false;
}

enum class EraseKind { Erase, WordErase, Kill };

// Removes the last character, showing it go as the terminal would.
void EraseLast(LineEditor& e, EraseKind kind, unsigned char key, std::string& echo) {
  const std::size_t start = LastCharacterStart(e);
  const EditKeys& k = e.Keys;
  if (k.Echo) {
    if (k.EchoPrint) {
      if (!e.Erasing) echo += '\\';
      e.Erasing = true;
      ShowByte(k, At(e, start), echo);
      echo.append(e.Line.data() + start + 1, e.Line.size() - start - 1);
    } else if (kind == EraseKind::Erase && !k.EchoErase) {
      ShowByte(k, key, echo);
    } else if (At(e, start) == '\t') {
      echo.append(TabWidth(e, start, echo), '\b');
    } else {
      for (std::size_t n = Width(e, start); n > 0; --n) echo += "\b \b";
    }
  }
  TruncateSecret(e.Line, start);
}

// Once the editable part is empty, an ECHOPRT erase shows its end.
void ErasedAll(LineEditor& e, std::string& echo) {
  if (e.Line.size() == e.Handed && e.Keys.Echo) FinishErasing(e, echo);
}

void Erase(LineEditor& e, unsigned char key, std::string& echo) {
  if (e.Line.size() == e.Handed) return;
  EraseLast(e, EraseKind::Erase, key, echo);
  ErasedAll(e, echo);
}

void Kill(LineEditor& e, unsigned char key, std::string& echo) {
  if (e.Line.size() == e.Handed) return;
  const EditKeys& k = e.Keys;
  if (k.Echo && k.EchoKill && k.EchoKillErase && k.EchoErase) {
    while (e.Line.size() > e.Handed) EraseLast(e, EraseKind::Kill, key, echo);
    ErasedAll(e, echo);
    return;
  }
  TruncateSecret(e.Line, e.Handed);
  if (!k.Echo) return;
  FinishErasing(e, echo);
  ShowByte(k, key, echo);
  if (k.EchoKill) echo += '\n';
}

// As the terminal does: the blanks before the word, then the word. It is
// shown as erased character by character even without ECHOE.
void WordErase(LineEditor& e, unsigned char key, std::string& echo) {
  bool inWord = false;
  while (e.Line.size() > e.Handed) {
    const bool word = IsWordByte(At(e, e.Line.size() - 1));
    if (!word && inWord) break;
    inWord = inWord || word;
    EraseLast(e, EraseKind::WordErase, key, echo);
  }
  ErasedAll(e, echo);
}

// A signal key whose signal is ignored: shown, and the line typed so far
// thrown away, as the terminal does with the input it holds.
void FlushKey(LineEditor& e, unsigned char key, std::string& echo) {
  if (e.Keys.Echo) ShowByte(e.Keys, key, echo);
  if (e.Keys.NoFlush) return;
  TruncateSecret(e.Line, e.Handed);
  e.Erasing = false;
}

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r' || c == kEndOfFileByte; }

void Add(LineEditor& e, unsigned char c, std::string& echo) {
  if (e.Keys.Echo && c != '\n' && c != '\r') {
    FinishErasing(e, echo);
    NoteCanonColumn(e, echo);
    ShowByte(e.Keys, c, echo);
  }
  e.Line.push_back(static_cast<char>(c));
  if (!IsLineEnd(c)) return;
  if (e.Keys.EchoLineEnd) echo += '\n';
  e.State = EditState::Line;
}

bool Is(int key, unsigned char c) { return key >= 0 && c == key; }

// Which of the FlushKeys `c` is; -1 for none.
int FlushKeyIndex(const EditKeys& k, unsigned char c) {
  for (int i = 0; i < 3; ++i)
    if (Is(k.FlushKeys[i], c)) return i;
  return -1;
}

// A short string keeps its bytes inside the object, where a line that grows
// past it would leave them behind: the line starts in a block of its own.
constexpr std::size_t kFirstCapacity = 256;

}  // namespace

EditKeys KeysOf(const termios& modes, bool echo, std::string_view prompt) {
  EditKeys keys;
  const bool extended = (modes.c_lflag & IEXTEN) != 0;
  keys.Erase = KeyOf(modes, VERASE);
  keys.Kill = KeyOf(modes, VKILL);
  keys.WordErase = extended ? KeyOf(modes, VWERASE) : -1;
  keys.LiteralNext = extended ? KeyOf(modes, VLNEXT) : -1;
  keys.EndOfFile = KeyOf(modes, VEOF);
  keys.NoFlush = (modes.c_lflag & NOFLSH) != 0;
  if (!echo) return keys;
  keys.Echo = (modes.c_lflag & ECHO) != 0;
  // Without echo the terminal has no reprint: the key is a byte of the line.
  keys.Reprint = extended && keys.Echo ? KeyOf(modes, VREPRINT) : -1;
  keys.EchoLineEnd = (modes.c_lflag & (ECHO | ECHONL)) != 0;
  keys.EchoErase = (modes.c_lflag & ECHOE) != 0;
  keys.EchoKill = (modes.c_lflag & ECHOK) != 0;
  keys.EchoKillErase = (modes.c_lflag & ECHOKE) != 0;
  keys.EchoControl = (modes.c_lflag & ECHOCTL) != 0;
  keys.EchoPrint = (modes.c_lflag & ECHOPRT) != 0;
  const std::size_t lineStart = prompt.find_last_of('\n');
  if (lineStart != std::string_view::npos) prompt.remove_prefix(lineStart + 1);
  for (char c : prompt)
    if (!IsContinuation(static_cast<unsigned char>(c))) ++keys.StartColumn;
  return keys;
}

void EditStart(LineEditor& editor, const EditKeys& keys) {
  EditSetKeys(editor, keys);
  EditRestart(editor);
}

void EditSetKeys(LineEditor& editor, const EditKeys& keys) {
  editor.Keys = keys;
  // Control bytes (shown as ^X, and the line ends among them), DEL and the
  // terminal's keys, which may be printable ones.
  editor.Special[0] = ~std::uint64_t{0} >> 32;
  editor.Special[1] = editor.Special[2] = editor.Special[3] = 0;
  for (const int key : {kDelete + 0, keys.Erase, keys.Kill, keys.WordErase, keys.LiteralNext,
                        keys.Reprint, keys.EndOfFile, keys.FlushKeys[0], keys.FlushKeys[1],
                        keys.FlushKeys[2]})
    if (key >= 0) editor.Special[key >> 6] |= std::uint64_t{1} << (key & 63);
}

void EditRestart(LineEditor& editor) {
  EditFree(editor);
  editor.Line.reserve(kFirstCapacity);
  editor.Handed = 0;
  editor.Literal = false;
  editor.Erasing = false;
  editor.FlushedKeys = 0;
  editor.Column = editor.CanonColumn = editor.Keys.StartColumn;
  editor.Counted = 0;
  editor.State = EditState::Typing;
}

void EditFree(LineEditor& editor) { WipeSecret(editor.Line); }

void EditTakeFinished(LineEditor& e, const unsigned char* bytes, std::size_t count,
                      std::string& echo) {
  if (e.State != EditState::Typing) return;
  if (count == 0) {
    if (e.Line.size() == e.Handed) e.State = EditState::EndOfInput;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsLineEnd(bytes[i])) continue;
    e.Line.append(reinterpret_cast<const char*>(bytes), i);
    Add(e, bytes[i], echo);
    return;
  }
  e.Line.append(reinterpret_cast<const char*>(bytes), count);
  e.Handed = e.Line.size();
}

namespace {

void EditOne(LineEditor& e, unsigned char c, std::string& echo) {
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
    WordErase(e, c, echo);
  } else if (Is(k.LiteralNext, c)) {
    e.Literal = true;
    if (k.Echo) FinishErasing(e, echo);
    // The byte that follows is shown over the ^.
    if (k.Echo && k.EchoControl) echo += "^\b";
  } else if (Is(k.Reprint, c)) {
    // The key, a line end, and the editable part on a line of its own.
    FinishErasing(e, echo);
    ShowByte(k, c, echo);
    echo += '\n';
    for (std::size_t i = e.Handed; i < e.Line.size(); ++i) ShowByte(k, At(e, i), echo);
  } else if (const int flush = FlushKeyIndex(k, c); flush >= 0) {
    FlushKey(e, c, echo);
    e.FlushedKeys |= 1u << flush;
  } else if (Is(k.EndOfFile, c)) {
    // As canonical mode does: typed bytes are handed over as they are; with
    // none since the last hand-over, the input ends.
    if (e.Line.size() == e.Handed)
      e.State = EditState::EndOfInput;
    else
      e.Handed = e.Line.size();
  } else {
    Add(e, c, echo);
  }
}

}  // namespace

void EditByte(LineEditor& e, unsigned char c, std::string& echo) {
  if (e.State != EditState::Typing) return;
  e.Counted = echo.size();  // what the caller holds is shown already
  EditOne(e, c, echo);
  Count(e, echo);
}

void EditBytes(LineEditor& e, const unsigned char* bytes, std::size_t count, std::string& echo) {
  e.Counted = echo.size();
  auto special = [&e](unsigned char c) { return (e.Special[c >> 6] >> (c & 63) & 1) != 0; };
  for (std::size_t i = 0; i < count && e.State == EditState::Typing;) {
    std::size_t end = i;
    if (!e.Literal)
      while (end < count && !special(bytes[end])) ++end;
    if (end == i) {
      EditByte(e, bytes[i++], echo);
      continue;
    }
    // None of them is a control byte: each shows as it is.
    if (e.Keys.Echo) {
      FinishErasing(e, echo);
      NoteCanonColumn(e, echo);
      echo.append(reinterpret_cast<const char*>(bytes + i), end - i);
      Count(e, echo);
    }
    e.Line.append(reinterpret_cast<const char*>(bytes + i), end - i);
    i = end;
  }
}

void EditReprint(LineEditor& e, std::string& echo) {
  // The prompt before it leaves the cursor where the typing begins.
  e.Column = e.CanonColumn = e.Keys.StartColumn;
  e.Counted = echo.size();
  if (!e.Keys.Echo) return;
  std::size_t size = e.Line.size();
  const bool ended = e.State == EditState::Line;
  // The line end itself shows as a line end, as Add showed it.
  if (ended && (At(e, size - 1) == '\n' || At(e, size - 1) == '\r')) --size;
  for (std::size_t i = 0; i < size; ++i) ShowByte(e.Keys, At(e, i), echo);
  if (ended && e.Keys.EchoLineEnd) echo += '\n';
  Count(e, echo);
}

}  // namespace plat::posix
