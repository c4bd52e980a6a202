/*
 * Starts a program with its standard output on a pipe, reads that pipe to its end and only then
 * waits for the exit status, so a child that writes more than the pipe holds cannot leave both
 * sides waiting. Each platform has its own runChild with the same sequence: create the pipe,
 * flush, start, close the parent's write end, drain, wait. A failure before the child exists
 * returns the default result, with started false and exitStatus -1.
 */
#include "tools/loader/child_process.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vorn {

#ifdef _WIN32
namespace {

// One argument as the C runtime of the child splits its command line: in quotes, with
// the backslashes before a quote (or before the closing quote) doubled.
std::string quotedArgument(const std::string& arg) {
  // Backslashes are held back until the next character shows whether they need doubling. For a\"b
  // the one backslash before the quote becomes 2 * 1 + 1 = 3, so the child reads a backslash and a
  // literal quote; in a\b it stays single.
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

// Closes a handle when it goes out of scope.
struct HandleGuard {
  HANDLE handle;
  ~HandleGuard() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, ChildStderr stderrMode) {
  ChildResult result;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return result;
  HandleGuard readGuard{readEnd};
  HandleGuard writeGuard{writeEnd};
  // CreateProcessA below passes on inheritable handles, so the parent's read end is taken out of
  // that set.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HandleGuard nul{CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                              0, nullptr)};

  std::string commandLine = quotedArgument(program);
  for (const std::string& a : args) commandLine += " " + quotedArgument(a);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.handle;
  startup.hStdOutput = writeEnd;
  startup.hStdError = stderrMode == ChildStderr::discard ? nul.handle
                      : stderrMode == ChildStderr::merge ? writeEnd
                                                         : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      cwd.empty() ? nullptr : cwd.c_str(), &startup, &child))
    return result;
  result.started = true;
  HandleGuard processGuard{child.hProcess};
  HandleGuard threadGuard{child.hThread};
  // Only the child holds the write end now: the reads below end when it exits.
  CloseHandle(writeEnd);
  // The handle is already closed; null keeps the guard from closing it a second time.
  writeGuard.handle = nullptr;

  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
    result.out.append(buffer, n);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  // Codes from 0xC0000000 on are exceptions that ended the process (access violation,
  // stack overflow, abort...), not an exit status.
  result.exitStatus = code >= 0xC0000000u ? -1 : static_cast<int>(code);
  return result;
}
#else
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, ChildStderr stderrMode) {
  ChildResult result;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // The pointers borrow from program and args, which outlive the call to execv; the list is built
  // before fork so the child need not allocate.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    if (stderrMode == ChildStderr::merge) dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, 0);
      if (stderrMode == ChildStderr::discard) dup2(devNull, 2);
    }
    // A failure from here on happens in the child, so the caller sees started true and exitStatus
    // 127. _exit leaves without running the exit handlers copied from the parent.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  result.started = true;
  // While the parent held a write end, read would never report end of file.
  close(pipeFds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0)
      result.out.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(pipeFds[0]);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A child ended by a signal fails WIFEXITED and keeps exitStatus at -1.
  if (waited == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}
#endif

}  // namespace vorn
