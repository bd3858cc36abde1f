// The line editing of a read with the terminal's canonical mode off: the
// keys come from the terminal's own settings, so that the person edits the
// line as the terminal would let them, without its limit on the length of a
// line.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/secret_string.h"

namespace plat::posix {

// The editing keys (-1 where the terminal has one switched off) and how the
// typing shows, from a terminal's modes.
struct EditKeys {
  int Erase = -1;        // VERASE; DEL and BS erase as well
  int Kill = -1;         // VKILL
  int WordErase = -1;    // VWERASE (with IEXTEN)
  int LiteralNext = -1;  // VLNEXT (with IEXTEN)
  int Reprint = -1;      // VREPRINT (with IEXTEN and ECHO: without echo it is a byte)
  int EndOfFile = -1;    // VEOF
  // Signal keys (VINTR, VQUIT, VSUSP) whose signal the process ignores: the
  // terminal hands them over as bytes, and each throws the line typed so far
  // away as the terminal's own signal key would, unless NoFlush.
  int FlushKeys[3] = {-1, -1, -1};
  bool NoFlush = false;      // NOFLSH
  bool Echo = false;         // ECHO: show the typing
  bool EchoLineEnd = false;  // ECHO or ECHONL: show the line end
  bool EchoErase = false;    // ECHOE: erase as backspace, space, backspace
  bool EchoKill = false;     // ECHOK
  bool EchoKillErase = false;  // ECHOKE: kill erases each character
  bool EchoControl = false;  // ECHOCTL: control characters as ^X
  bool EchoPrint = false;    // ECHOPRT: erased characters shown between \ and /
  std::size_t StartColumn = 0;  // where the typing begins, for tab stops
};

// `echo` false gives keys whose typing never shows (a hidden read).
EditKeys KeysOf(const termios& modes, bool echo, std::string_view prompt);

enum class EditState {
  Typing,
  Line,        // a line end ended the line; it is the line's last byte
  EndOfInput,  // the input ended; the bytes typed before are the line
};

struct LineEditor {
  EditKeys Keys;
  std::uint64_t Special[4] = {};  // the bytes EditByte does more with than add them
  TSecretString Line;
  std::size_t Handed = 0;  // bytes an end-of-file key handed over: no longer editable
  bool Literal = false;    // the next byte is taken as it is
  bool Erasing = false;    // ECHOPRT: a \ shows, its / not yet
  unsigned FlushedKeys = 0;  // bits of the FlushKeys typed since the caller last looked
  // Where the echo leaves the cursor, and the column where the editable part
  // began (as the terminal keeps them, for erasing a tab back to its column);
  // how many bytes of the caller's echo text are counted in Column.
  std::size_t Column = 0;
  std::size_t CanonColumn = 0;
  std::size_t Counted = 0;
  EditState State = EditState::Typing;
};

// Starts an empty line with these keys.
void EditStart(LineEditor& editor, const EditKeys& keys);

// Changes the keys, keeping the line typed so far.
void EditSetKeys(LineEditor& editor, const EditKeys& keys);

// Wipes the line typed so far and starts an empty one with the same keys.
void EditRestart(LineEditor& editor);

// Wipes the line and gives its storage back.
void EditFree(LineEditor& editor);

// Takes a piece of input that the terminal's canonical mode had already
// edited and finished before the read began: `count` bytes up to and with a
// line end, or up to an end-of-file key (the bytes are then handed over, and
// with none the input ends). The bytes are taken as they are.
void EditTakeFinished(LineEditor& editor, const unsigned char* bytes, std::size_t count,
                      std::string& echo);

// Takes one typed byte and appends to `echo` what the terminal shows for it.
// CR, LF and byte 26 end the line, also when taken literally.
void EditByte(LineEditor& editor, unsigned char byte, std::string& echo);

// EditByte for each byte until the line is finished; a run of bytes that are
// only added is added at once.
void EditBytes(LineEditor& editor, const unsigned char* bytes, std::size_t count,
               std::string& echo);

// Appends the line typed so far as the terminal shows it, and its line end
// when it has one: for a prompt written anew, which `echo` already holds.
void EditReprint(LineEditor& editor, std::string& echo);

}  // namespace plat::posix
