// Switching the main window's language through its menu: to a real language file, to files
// at the size limit, and to a 100 MB file, which is refused. Each is measured against a floor
// of the same run: a switch to a real language file for the refusal, one plain reading of
// the file for the files that are read.

#include "BenchUtil.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "lang/LanguageFile.h"
#include "text/IniFile.h"
#include "window/MenuText.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Filler(std::size_t size, const char* keyPrefix) {
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += keyPrefix + std::to_string(text.size()) + "=some filler text that nobody reads\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tesselmo::ui::Application app(argc, argv);
    QTemporaryDir languages;
    const fs::path folder = languages.path().toStdString();

    const std::string real = ReadAll(fs::path(TESSELMO_SOURCE_DIR) / "languages" / "Deutsch.ini");
    const std::size_t limit = tesselmo::MaxLanguageFileBytes;
    Write(folder / "Real.ini", real);
    // Filler in a section of its own, with the translations behind it.
    std::string apart = "[Filler]\n" + Filler(limit - real.size() - 16, "k");
    apart.resize(limit - real.size() - 1, ';');
    Write(folder / "Apart.ini", apart + "\n" + real);
    // The worst that is still read: every filler key in the section that is looked up.
    std::string inside = real.substr(0, real.find("[Messages]")) + Filler(limit, "k");
    inside.resize(limit);
    Write(folder / "Inside.ini", inside);
    Write(folder / "Huge.ini", "[Filler]\n" + Filler(100u * 1000 * 1000, "k") + real);

    Write(folder / "English.ini", "");
    tesselmo::ui::AppContext context(folder);
    tesselmo::MainWindow window(context);
    auto item = [&](const char* name) -> QAction* {
        for (QAction* action : window.findChild<QMenu*>("Language")->actions())
            if (tesselmo::ui::MenuCaption(*action) == QLatin1String(name))
                return action;
        std::fprintf(stderr, "no language %s\n", name);
        std::exit(1);
    };
    const auto back = [&] { item("English")->trigger(); };

    tesselmo::bench::Compare(
        "switch to a 100 MB file (refused)", 5, back, [&] { item("Huge")->trigger(); },
        [&] { item("Real")->trigger(); });
    for (const char* name : {"Apart", "Inside"}) {
        const fs::path file = folder / (std::string(name) + ".ini");
        const std::string what =
            std::string("switch to 16 MiB, filler ") + (name[0] == 'A' ? "apart" : "inside");
        tesselmo::bench::Compare(
            what.c_str(), 5, back, [&] { item(name)->trigger(); }, [&] { (void)ReadAll(file); });
    }
    // For comparison: what a switch cost when every lookup read the whole file again (a pass
    // over the main window makes about sixty), against one switch now.
    const fs::path apartFile = folder / "Apart.ini";
    tesselmo::bench::Compare(
        "16 MiB: switch now vs 60 full readings", 3, back, [&] { item("Apart")->trigger(); },
        [&] {
            for (int i = 0; i < 60; ++i)
                (void)tesselmo::ini::ReadProfileString(apartFile, "Translations", "k" + std::to_string(i),
                                                       "");
        });
    return 0;
}
