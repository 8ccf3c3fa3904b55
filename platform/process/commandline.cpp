// Reading the command line before the toolkit starts: the toolkit's options
// that the game takes, --help, --version and the line naming a wrong argument.
#include "commandline.h"

#include "process/identity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The toolkit's options that still apply to the game, as Qt 6 reads them:
// each takes a value. Qt's others are left out: -qwindowgeometry,
// -qwindowtitle and -qwindowicon (and X11's -geometry, -title and -icon)
// would override the designed place, title and icon, and only of the first
// window until the first win reloads it; -reverse mirrors the captions
// but not the designed places; -stylesheet overrides the designed colours;
// the rest serve debugging or QML.
struct ToolkitOption {
    const char *name;       // without its dash
    const char *english[2]; // the value's placeholder, what it does
    const char *russian[2];
};

constexpr ToolkitOption ToolkitOptions[] = {
    {"platform",
     {"NAME", "the window system, e.g. xcb (X11) or wayland"},
     {"ИМЯ", "оконная система, например xcb (X11) или wayland"}},
    {"display", {"DISPLAY", "the X display to show the game on"}, {"ДИСПЛЕЙ", "дисплей X, на котором показать игру"}},
    {"name", {"NAME", "the name the X window manager knows the game by"}, {"ИМЯ", "имя игры для оконного менеджера X"}},
    {"platformtheme", {"NAME", "the desktop's theme plugin to load"}, {"ИМЯ", "модуль темы рабочего стола"}},
    {"style",
     {"STYLE", "the look of the controls, e.g. Fusion or Windows"},
     {"СТИЛЬ", "вид кнопок и поля, например Fusion или Windows"}},
    {"platformpluginpath",
     {"DIR", "a folder to look for platform plugins in"},
     {"ПАПКА", "папка, где искать модули платформ"}},
    {"plugin", {"NAME", "an input plugin to load, e.g. evdevmouse"}, {"ИМЯ", "модуль ввода, например evdevmouse"}},
    {"session",
     {"ID", "the session to rejoin (from the session manager)"},
     {"ИД", "сеанс, в который вернуться (от менеджера сеансов)"}},
};

// "-name" and "--name" alike: the name without its dashes, or null for a
// word that is no option.
const char *optionName(const char *argument)
{
    if (argument[0] != '-' || argument[1] == '\0')
        return nullptr;
    return argument[1] == '-' ? argument + 2 : argument + 1;
}

bool startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// An option line of the help: the option and its value, then what it does
// from the 29th column on (counted in letters, not bytes).
void addOptionLine(std::string &help, const std::string &option, const char *what)
{
    std::size_t letters = 0;
    for (unsigned char c : option)
        letters += (c & 0xC0) != 0x80;
    help += "  " + option + std::string(letters < 26 ? 27 - letters : 1, ' ') + what + "\n";
}

std::string help(bool russian)
{
    std::string text = russian ? "Использование: kvadrilo [ПАРАМЕТР]...\n"
                                 "Квадрило, игра в пятнашки: нажмите «Играть» и расставьте фишки по порядку.\n\n"
                               : "Usage: kvadrilo [OPTION]...\n"
                                 "Квадрило, the fifteen puzzle: press Играть (Play) and put the tiles in order.\n\n";
    addOptionLine(text, "-h, --help", russian ? "показать эту справку и выйти" : "show this help and exit");
    addOptionLine(text, "-v, --version", russian ? "показать версию и выйти" : "show the version and exit");
    text += russian ? "\nПараметры библиотеки Qt (с одним дефисом или с двумя):\n"
                    : "\nOptions of the Qt toolkit (with one dash or two):\n";
    for (const ToolkitOption &option : ToolkitOptions) {
        const char *const *words = russian ? option.russian : option.english;
        addOptionLine(text, std::string("-") + option.name + " " + words[0], words[1]);
    }
    text += russian ? "\nКод завершения: 0, когда игра закрыта или время вышло; 1, когда нет дисплея\n"
                      "(не заданы DISPLAY и WAYLAND_DISPLAY); 2 при неверном параметре.\n"
                      "Подробнее: man 6 kvadrilo\n"
                    : "\nExit status: 0 when the game is left or its time runs out; 1 without a display\n"
                      "(neither DISPLAY nor WAYLAND_DISPLAY is set); 2 for a wrong option.\n"
                      "More in: man 6 kvadrilo\n";
    return text;
}

std::string version(bool russian)
{
    using namespace identity;
    std::string text = std::string("kvadrilo (") + ProductName + ") " + Version + "\n";
    text += std::string(InternalName) + (russian ? ", версия " : ", version ") + VersionText + "\n";
    text += std::string(russian ? "Авторы: " : "Written by ") + Authors + ".\n";
    return text;
}

// One line naming the argument, on stderr.
void complain(const CommandLine &line, bool russian)
{
    const char *format = nullptr;
    switch (line.verdict) {
    case CommandLineVerdict::UnknownOption:
        format = russian ? "kvadrilo: неизвестный параметр «%s» (справка: kvadrilo --help)\n"
                         : "kvadrilo: unknown option '%s' (see kvadrilo --help)\n";
        break;
    case CommandLineVerdict::MissingValue:
        format = russian ? "kvadrilo: у параметра «%s» нет значения (справка: kvadrilo --help)\n"
                         : "kvadrilo: option '%s' needs a value (see kvadrilo --help)\n";
        break;
    default:
        format = russian ? "kvadrilo: лишний аргумент «%s»: игра принимает только параметры "
                           "(справка: kvadrilo --help)\n"
                         : "kvadrilo: unexpected argument '%s': the game takes options only (see kvadrilo --help)\n";
        break;
    }
    std::fprintf(stderr, format, line.argument);
}

} // namespace

CommandLine readCommandLine(int argc, char **argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        const char *name = optionName(argument);
        if (!name)
            return {CommandLineVerdict::ExtraArgument, argument};
        if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0)
            return {CommandLineVerdict::Help, argument};
        if (std::strcmp(argument, "-v") == 0 || std::strcmp(argument, "--version") == 0)
            return {CommandLineVerdict::Version, argument};
        if (startsWith(name, "style=") && name[6] != '\0') {
            line.style = true; // Qt's other way of writing -style STYLE
            continue;
        }
        const ToolkitOption *known = nullptr;
        for (const ToolkitOption &option : ToolkitOptions) {
            if (std::strcmp(name, option.name) == 0)
                known = &option;
        }
        if (!known)
            return {CommandLineVerdict::UnknownOption, argument};
        if (i + 1 == argc)
            return {CommandLineVerdict::MissingValue, argument};
        ++i; // its value, whatever it looks like
        if (std::strcmp(name, "platform") == 0 && !line.platform)
            line.platform = argv[i];
        else if (std::strcmp(name, "display") == 0 && !line.display)
            line.display = argv[i];
        else if (std::strcmp(name, "style") == 0)
            line.style = true;
    }
    return line;
}

bool speaksRussian()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return startsWith(value, "ru");
    }
    return false;
}

int answerCommandLine(const CommandLine &line)
{
    switch (line.verdict) {
    case CommandLineVerdict::Play:
        return -1;
    case CommandLineVerdict::Help:
        std::fputs(help(speaksRussian()).c_str(), stdout);
        return 0;
    case CommandLineVerdict::Version:
        std::fputs(version(speaksRussian()).c_str(), stdout);
        return 0;
    default:
        complain(line, speaksRussian());
        return 2;
    }
}

} // namespace platform
