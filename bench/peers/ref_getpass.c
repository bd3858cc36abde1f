/*
 * The smallest program that does the job of a hidden read: prompt on the
 * terminal, read one line with echo off, restore the terminal, write the line
 * and a line feed to standard output. It is the yardstick the benchmark
 * measures the others against, so it does nothing more; it keeps no signal
 * handlers, and on failure it only exits with the stream-failure code.
 *
 * Built with QUILLET_REF_GUARDED it also makes the system calls with which
 * quillet protects a hidden line: an action set for each signal that would
 * end or stop the process (the default one here), the line's buffer locked
 * in memory, no core file and no debugger. What quillet costs beyond this
 * second program is the cost of the rest of it.
 */
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

static const char prompt[] = "Password: ";

int
main(void)
{
	char line[4097];
	size_t length = 0;
	struct termios saved, hidden;
	int tty;

#ifdef QUILLET_REF_GUARDED
	{
		static const struct rlimit none = {0, 0};
		struct sigaction action, previous;
		int sig;

		memset(&action, 0, sizeof action);
		action.sa_handler = SIG_DFL;
		(void)sigfillset(&action.sa_mask);
		for (sig = 1; sig < 32; sig++)
			if (sig != SIGKILL && sig != SIGSTOP && sig != SIGCHLD &&
			    sig != SIGURG && sig != SIGWINCH)
				(void)sigaction(sig, &action, &previous);
		for (sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
			(void)sigaction(sig, &action, &previous);
		(void)mlock(line, sizeof line);
		(void)prctl(PR_SET_DUMPABLE, 0);
		(void)setrlimit(RLIMIT_CORE, &none);
	}
#endif
	if ((tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) == -1)
		return 217;
	if (tcgetattr(tty, &saved) == -1)
		return 217;
	hidden = saved;
	hidden.c_lflag &= ~(tcflag_t)ECHO;
	/* Echo goes off before the prompt shows, as it does in quillet. */
	if (tcsetattr(tty, TCSANOW, &hidden) == -1)
		return 217;
	if (write(tty, prompt, sizeof prompt - 1) != (ssize_t)(sizeof prompt - 1))
		return 217;

	while (length < sizeof line - 1) {
		ssize_t n = read(tty, line + length, sizeof line - 1 - length);
		if (n <= 0)
			break;
		length += (size_t)n;
		if (line[length - 1] == '\n') {
			length--;
			break;
		}
	}
	(void)tcsetattr(tty, TCSANOW, &saved);	/* nothing left to do if it fails */

	line[length++] = '\n';
	if (write(STDOUT_FILENO, line, length) != (ssize_t)length)
		return 217;
	explicit_bzero(line, sizeof line);
	return 0;
}
