// A Windows test helper, built with the Windows programs and never shipped:
// starts a program in the console it runs in, after setting that console up
// as the case needs, for the cases a terminal alone cannot make.
//
//   console_launcher [OPTION]... -- PROGRAM [ARGUMENT]...
//
//   --in-mode HEX    the console's input mode (SetConsoleMode), for instance
//                    1 for processed input without line input or echo
//   --out-mode HEX   the output mode of standard error's console
//   --in-cp N        the console's input code page (SetConsoleCP)
//   --out-cp N       its output code page (SetConsoleOutputCP)
//   --ctrl-z         writes Ctrl-Z and Enter into the console's input, as
//                    key events, before the program starts
//   --alone          leaves the console once the program has started, so
//                    that the program is its only process, as after a
//                    double-click in Explorer
//   --hold FILE      holds FILE open while the program runs, letting others
//                    read it but not write it, as Excel holds a file it shows
//
// Its status is the program's, or 125 when it could not be started (or FILE
// could not be held).

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The key events of one key pressed and let go.
void lenyom(std::vector<INPUT_RECORD>& esemenyek, WORD billentyu, wchar_t betu, DWORD allapot)
{
    for (const BOOL le : {TRUE, FALSE}) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = le;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.wVirtualKeyCode = billentyu;
        r.Event.KeyEvent.uChar.UnicodeChar = betu;
        r.Event.KeyEvent.dwControlKeyState = allapot;
        esemenyek.push_back(r);
    }
}

// A command line word for CreateProcessW: in quotes, with its quotes and
// the backslashes before them escaped.
std::wstring idezve(const std::wstring& szo)
{
    std::wstring ki = L"\"";
    std::size_t perek = 0;
    for (const wchar_t c : szo) {
        if (c == L'\\') {
            ++perek;
            continue;
        }
        ki.append(c == L'"' ? 2 * perek + 1 : perek, L'\\');
        perek = 0;
        ki += c;
    }
    ki.append(2 * perek, L'\\');
    return ki + L"\"";
}

} // namespace

int main()
{
    int n = 0;
    wchar_t** const argv = CommandLineToArgvW(GetCommandLineW(), &n);
    const HANDLE be = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE hiba = GetStdHandle(STD_ERROR_HANDLE);
    bool egyedul = false;
    int i = 1;
    for (; i < n && std::wcscmp(argv[i], L"--") != 0; ++i) {
        const std::wstring opcio = argv[i];
        const auto ertek = [&] { return i + 1 < n ? std::wcstoul(argv[++i], nullptr, 16) : 0UL; };
        const auto szam = [&] { return i + 1 < n ? std::wcstoul(argv[++i], nullptr, 10) : 0UL; };
        if (opcio == L"--in-mode") {
            SetConsoleMode(be, ertek());
        } else if (opcio == L"--out-mode") {
            SetConsoleMode(hiba, ertek());
        } else if (opcio == L"--in-cp") {
            SetConsoleCP(szam());
        } else if (opcio == L"--out-cp") {
            SetConsoleOutputCP(szam());
        } else if (opcio == L"--ctrl-z") {
            std::vector<INPUT_RECORD> esemenyek;
            lenyom(esemenyek, 'Z', L'\x1a', LEFT_CTRL_PRESSED);
            lenyom(esemenyek, VK_RETURN, L'\r', 0);
            DWORD irt = 0;
            WriteConsoleInputW(be, esemenyek.data(), static_cast<DWORD>(esemenyek.size()), &irt);
        } else if (opcio == L"--alone") {
            egyedul = true;
        } else if (opcio == L"--hold" && i + 1 < n) {
            // Left open until the launcher ends, after the program.
            if (CreateFileW(argv[++i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr) == INVALID_HANDLE_VALUE) {
                return 125;
            }
        }
    }
    std::wstring parancs;
    for (++i; i < n; ++i) {
        parancs += (parancs.empty() ? L"" : L" ") + idezve(argv[i]);
    }
    LocalFree(argv);

    // The program gets this one's standard streams, the console's among them.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = be;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = hiba;
    for (const HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError}) {
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    PROCESS_INFORMATION pi{};
    if (parancs.empty() ||
        !CreateProcessW(nullptr, parancs.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        return 125;
    }
    if (egyedul) {
        FreeConsole();
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD kod = 125;
    GetExitCodeProcess(pi.hProcess, &kod);
    return static_cast<int>(kod);
}
