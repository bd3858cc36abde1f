// quillet-askpass, the askpass program for ssh, sudo and git, run on a
// pseudo-terminal as those clients run it: the prompt as its one argument,
// standard input not the terminal, the answer read from standard output.
// It is the build tree's copy, beside the built program, so it runs that
// program; PATH holds no quillet.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty.h"

namespace {

using namespace e2e;

const std::string kAskpass = QUILLET_ASKPASS;

// The start of a command line that runs with nothing of the test's
// environment but these variables.
std::vector<std::string> CleanEnvironment(std::vector<std::string> variables) {
  std::vector<std::string> argv = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin"};
  argv.insert(argv.end(), variables.begin(), variables.end());
  return argv;
}

// ---- git ---------------------------------------------------------------------

// git asks through the askpass program for what the credential it fills
// lacks: the user name, then the password. Nothing of the user's git setup
// takes part: a home of its own, no system or global configuration, no
// credential helper, and no prompt of git's own should the askpass fail.
TEST(Askpass, GitGetsTheUserNameShownAndThePasswordHiddenBothExactly) {
  ASSERT_EQ(::access("/usr/bin/git", X_OK), 0) << "the test drives git: apt-get install git";
  TempDir home;
  std::ofstream(home.Path / "request") << "protocol=https\nhost=example.com\n\n";
  pty::Options options;
  options.Argv = CleanEnvironment({"HOME=" + home.Path.string(), "GIT_CONFIG_NOSYSTEM=1",
                                   "GIT_CONFIG_GLOBAL=/dev/null", "GIT_TERMINAL_PROMPT=0",
                                   "GIT_ASKPASS=" + kAskpass});
  for (const char* word : {"git", "-c", "credential.helper=", "credential", "fill"})
    options.Argv.push_back(word);
  options.StdinFile = home.Path / "request";
  options.WorkingDir = home.Path;
  const std::string user = "alice.b";
  const std::string password = " pa ss=w\xc3\xb6rd\\ ";  // spaces at both ends, UTF-8

  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  const std::string userPrompt = "Username for 'https://example.com': ";
  ASSERT_TRUE(pty::WaitForTerminal(session, userPrompt)) << session.Terminal << session.Stderr;
  pty::Type(session, user + "\r");
  const std::string passwordPrompt = "Password for 'https://" + user + "@example.com': ";
  ASSERT_TRUE(pty::WaitForTerminal(session, passwordPrompt)) << session.Terminal << session.Stderr;
  EXPECT_FALSE(Echoes(pty::TerminalModes(session))) << "echo is off once the password prompt shows";
  pty::Type(session, password + "\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0") << r.Stderr;
  EXPECT_EQ(r.Stdout, "protocol=https\nhost=example.com\nusername=" + user +
                          "\npassword=" + password + "\n");
  EXPECT_EQ(r.Terminal, userPrompt + user + "\r\n" + passwordPrompt + "\r\n")
      << "the user name is echoed, the password is not";
  EXPECT_EQ(r.Stderr, "");
  EXPECT_TRUE(Echoes(r.Modes));
  EXPECT_TRUE(LineMode(r.Modes));
}

// ---- What each client's prompt gets --------------------------------------------

struct PromptCase {
  const char* Why;
  const char* Prompt;
  const char* AskpassPrompt;  // ssh's SSH_ASKPASS_PROMPT, or nullptr
  bool Visible;
  const char* Typed;  // nullptr: nothing is read
  friend void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Why; }
};

const PromptCase kPrompts[] = {
    {"sudo's password: hidden", "[sudo] password for alice: ", nullptr, false, "pw 1"},
    {"ssh's password: hidden", "alice@example.org's password: ", nullptr, false, "pw 2"},
    {"ssh's passphrase: hidden", "Enter passphrase for key '/home/alice/.ssh/id_ed25519': ",
     nullptr, false, "pw 3"},
    {"ssh's host key question: shown", "Are you sure you want to continue connecting "
     "(yes/no/[fingerprint])? ", nullptr, true, "yes"},
    {"ssh-agent's confirmation: shown", "Allow use of key /home/alice/.ssh/id_ed25519?",
     "confirm", true, "yes"},
    {"a prompt that looks like an option is still the prompt", "--help", nullptr, false, "pw 4"},
    {"ssh's notice: shown, nothing read", "Confirm user presence for key ED25519-SK", "none",
     true, nullptr},
};

class AskpassPrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(AskpassPrompt, HidesAllButAnswersThatAreNoSecret) {
  const PromptCase& c = GetParam();
  pty::Options options;
  options.Argv = CleanEnvironment({});
  if (c.AskpassPrompt) options.Argv.push_back(std::string("SSH_ASKPASS_PROMPT=") + c.AskpassPrompt);
  options.Argv.push_back(kAskpass);
  options.Argv.push_back(c.Prompt);
  options.StdinFile = "/dev/null";
  const std::string prompt = c.Prompt;
  const std::string typed = c.Typed ? c.Typed : "";

  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, prompt)) << session.Terminal << session.Stderr;
  if (c.Typed) {
    if (!c.Visible) {
      EXPECT_FALSE(Echoes(pty::TerminalModes(session))) << "echo is off";
    }
    pty::Type(session, typed + "\r");
  }
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0") << r.Stderr;
  EXPECT_EQ(r.Stdout, c.Typed ? typed + "\n" : "");
  EXPECT_EQ(r.Terminal, prompt + (c.Visible ? typed : "") + "\r\n");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_TRUE(Echoes(r.Modes));
}

INSTANTIATE_TEST_SUITE_P(Clients, AskpassPrompt, testing::ValuesIn(kPrompts));

}  // namespace
