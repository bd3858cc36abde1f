/*
 * Starts the measured Windows programs one after another in its own console
 * and reports what each cost, for the benchmark under wine (wine_bench.cpp).
 * wine shows a console on the Unix terminal only to a process whose standard
 * output or error is that terminal, so the harness starts this launcher there
 * and every program runs in the console it shows.
 *
 * Usage: quillet_bench_launch_win.exe DIR COUNT
 * For k = 1..COUNT, in turn:
 *   DIR\<k>.run  input: "t " (timed) or "m " (memory) and the program file
 *                on the first line, the exact command line it gets on the rest
 *   DIR\<k>.out  its standard output (standard error goes to DIR\<k>.err)
 *   DIR\<k>.end  written once it has ended: "<exit code> <wall ns> <peak
 *                working set bytes>"
 * Before each run the console's title becomes "quillet-bench <k>": wine
 * writes the title to the terminal, and the harness takes it as the sign
 * that run k has begun and the next prompt it sees is that run's.
 *
 * The wall time is taken with the performance counter from before
 * CreateProcess to after the wait, so the start of wine and of this launcher
 * is outside it. The peak working set is read from the process handle as the
 * system reports it, once the process has ended; wine reports nothing for an
 * ended process, so a memory run also reads it every millisecond while the
 * program runs and keeps the last figure (0: none was reported). That polling
 * takes time of its own, so the wall time of a memory run is not used.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The longest command line Windows passes on, its final NUL included. */
#define COMMAND_LINE_SIZE 32768

static BOOL WINAPI
ignore_interrupt(DWORD event)
{
	(void)event;
	return TRUE;
}

static HANDLE
create_inheritable(const char *path)
{
	SECURITY_ATTRIBUTES inherit = { sizeof inherit, NULL, TRUE };

	return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
	    CREATE_ALWAYS, 0, NULL);
}

/* Reads the run file: the program on its first line, the command line after. */
static int
read_run(const char *path, int *watch, char *program, size_t programSize, char *commandLine)
{
	static char text[MAX_PATH + COMMAND_LINE_SIZE + 4];
	HANDLE file;
	DWORD got = 0;
	char *newline;
	size_t length;

	file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
	if (file == INVALID_HANDLE_VALUE)
		return 0;
	if (!ReadFile(file, text, sizeof text - 1, &got, NULL))
		got = 0;
	(void)CloseHandle(file);	/* read-only: nothing to lose */
	text[got] = '\0';
	if ((newline = strchr(text, '\n')) == NULL || (text[0] != 't' && text[0] != 'm') ||
	    text[1] != ' ')
		return 0;
	*watch = text[0] == 'm';
	length = (size_t)(newline - text) - 2;
	if (length >= programSize || strlen(newline + 1) >= COMMAND_LINE_SIZE)
		return 0;
	memcpy(program, text + 2, length);
	program[length] = '\0';
	strcpy(commandLine, newline + 1);
	return 1;
}

static int
write_end(const char *path, DWORD code, long long wallNs, unsigned long long peak)
{
	char text[96];
	HANDLE file;
	DWORD written = 0;
	int length, ok;

	length = snprintf(text, sizeof text, "%lu %lld %llu\r\n", (unsigned long)code, wallNs,
	    peak);
	file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
	if (file == INVALID_HANDLE_VALUE)
		return 0;
	ok = WriteFile(file, text, (DWORD)length, &written, NULL) && written == (DWORD)length;
	return CloseHandle(file) && ok;
}

/* Runs one program; 0 when it could not be started or reported. */
static int
run(const char *dir, int k, LARGE_INTEGER frequency)
{
	static char commandLine[COMMAND_LINE_SIZE];
	char program[MAX_PATH], path[MAX_PATH + 32], title[32];
	STARTUPINFOA startup;
	PROCESS_INFORMATION process;
	PROCESS_MEMORY_COUNTERS memory;
	LARGE_INTEGER start, end;
	HANDLE out, err;
	DWORD code = 0;
	unsigned long long peak = 0;
	int ok, watch;

	(void)snprintf(path, sizeof path, "%s\\%d.run", dir, k);
	if (!read_run(path, &watch, program, sizeof program, commandLine))
		return 0;
	(void)snprintf(path, sizeof path, "%s\\%d.out", dir, k);
	out = create_inheritable(path);
	(void)snprintf(path, sizeof path, "%s\\%d.err", dir, k);
	err = create_inheritable(path);
	if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
		return 0;
	(void)snprintf(title, sizeof title, "quillet-bench %d", k);
	if (!SetConsoleTitleA(title))
		return 0;

	memset(&startup, 0, sizeof startup);
	startup.cb = sizeof startup;
	startup.dwFlags = STARTF_USESTDHANDLES;
	startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
	startup.hStdOutput = out;
	startup.hStdError = err;
	(void)QueryPerformanceCounter(&start);	/* cannot fail since Windows XP */
	if (!CreateProcessA(program, commandLine, NULL, NULL, TRUE, 0, NULL, NULL, &startup,
	    &process))
		return 0;
	memory.cb = sizeof memory;
	/* The harness bounds the time of both waits. */
	while (watch && WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
		if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
			peak = memory.PeakWorkingSetSize;
	(void)WaitForSingleObject(process.hProcess, INFINITE);
	(void)QueryPerformanceCounter(&end);

	if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) &&
	    memory.PeakWorkingSetSize > 0)
		peak = memory.PeakWorkingSetSize;
	ok = GetExitCodeProcess(process.hProcess, &code);
	(void)CloseHandle(process.hThread);
	(void)CloseHandle(process.hProcess);
	(void)CloseHandle(out);
	(void)CloseHandle(err);
	(void)snprintf(path, sizeof path, "%s\\%d.end", dir, k);
	return ok && write_end(path, code,
	    (end.QuadPart - start.QuadPart) * 1000000000LL / frequency.QuadPart, peak);
}

int
main(int argc, char *argv[])
{
	LARGE_INTEGER frequency;
	int k, count;

	if (argc != 3)
		return 2;
	count = atoi(argv[2]);
	/* A stray Ctrl+C on the terminal must not end the whole series. */
	if (!SetConsoleCtrlHandler(ignore_interrupt, TRUE))
		return 3;
	(void)QueryPerformanceFrequency(&frequency);
	for (k = 1; k <= count; k++)
		if (!run(argv[1], k, frequency))
			return 1;
	return 0;
}
