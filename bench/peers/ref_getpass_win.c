/*
 * The plainest Windows program that does the job of a hidden read: open the
 * console, switch echo off, write the prompt, read one line, restore the
 * mode, write the line and CR LF to standard output. The benchmark under
 * wine measures quillet.exe against it, so it does nothing more; on failure
 * it only exits with the stream-failure code.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

static const char prompt[] = "Password: ";

int
main(void)
{
	char line[4098];
	DWORD length = 0, saved, written;
	HANDLE in, out;

	in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
	    FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
	out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
	    FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
	if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
		return 217;
	if (!GetConsoleMode(in, &saved))
		return 217;
	/* Echo goes off before the prompt shows, as it does in quillet. */
	if (!SetConsoleMode(in, saved & ~(DWORD)ENABLE_ECHO_INPUT))
		return 217;
	if (!WriteConsoleA(out, prompt, sizeof prompt - 1, &written, NULL))
		return 217;
	if (!ReadConsoleA(in, line, sizeof line - 2, &length, NULL))
		length = 0;
	(void)SetConsoleMode(in, saved);	/* nothing left to do if it fails */

	while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
		length--;
	line[length++] = '\r';
	line[length++] = '\n';
	if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, length, &written, NULL) ||
	    written != length)
		return 217;
	SecureZeroMemory(line, sizeof line);
	return 0;
}
