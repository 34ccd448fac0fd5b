// Runs a program in a child process on Windows with CreateProcessW and waits for it, with a
// hang limit: its arguments quoted as the C runtime splits them again, its standard output
// and error into files, its standard input from NUL or a pipe fed from a thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/windows/windows_text.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace {

// One argument as the C runtime's parser reads it back: in quotes when it holds a blank or a
// quote or is empty, a quote escaped, and the backslashes before a quote (or the closing one)
// doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// This process's environment less the named variables, as a block CreateProcessW takes.
std::wstring EnvironmentWithout(const std::vector<std::string>& names) {
  wchar_t* strings = GetEnvironmentStringsW();
  std::wstring block;
  for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    bool dropped = false;
    for (const std::string& name : names) {
      const std::wstring wide = WideFromUtf8(name) + L"=";
      dropped = dropped || _wcsnicmp(text.c_str(), wide.c_str(), wide.size()) == 0;
    }
    if (!dropped) block += text + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  return block + L'\0';
}

HANDLE InheritedFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& withoutVariables) {
  return RunChild(program, arguments, ChildOptions{withoutVariables, "", std::nullopt});
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const ChildOptions& options) {
  const std::string work = MakeScratchDir("child");
  HANDLE out = InheritedFile(work + "/out.txt", GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = InheritedFile(work + "/err.txt", GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE input = INVALID_HANDLE_VALUE, feed = INVALID_HANDLE_VALUE;
  if (options.input) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    CreatePipe(&input, &feed, &inherit, 0);
    SetHandleInformation(feed, HANDLE_FLAG_INHERIT, 0);
  } else {
    input = InheritedFile("NUL", GENERIC_READ, OPEN_EXISTING);
  }
  std::wstring commandLine = Quoted(WideFromUtf8(program));
  for (const std::string& argument : arguments)
    commandLine += L" " + Quoted(WideFromUtf8(argument));
  std::wstring environment = EnvironmentWithout(options.withoutVariables);
  const std::wstring directory = WideFromUtf8(options.workingDirectory);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(WideFromUtf8(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                     directory.empty() ? nullptr : directory.c_str(), &startup, &process);
  const DWORD startError = GetLastError();
  CloseHandle(input);
  CloseHandle(out);
  CloseHandle(err);
  ChildRun run;
  if (!started) {
    if (feed != INVALID_HANDLE_VALUE) CloseHandle(feed);
    ADD_FAILURE() << "cannot start " << program << ": " << SystemMessage(startError);
    return run;
  }
  // A child that ends without reading all of its input only makes the writes here fail.
  std::thread feeder;
  if (options.input) {
    feeder = std::thread([feed, text = *options.input] {
      DWORD wrote = 0;
      for (size_t done = 0; done < text.size(); done += wrote) {
        if (!WriteFile(feed, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote,
                       nullptr)) {
          break;
        }
      }
      CloseHandle(feed);
    });
  }
  if (WaitForSingleObject(process.hProcess, 60'000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << program << " did not end within a minute: killed";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  } else {
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
  }
  if (feeder.joinable()) feeder.join();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.out = ReadWholeFile(work + "/out.txt");
  run.err = ReadWholeFile(work + "/err.txt");
  return run;
}
