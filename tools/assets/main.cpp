/*
 * The command line of the asset tool. It can bring an output folder up to date, draw a contact
 * sheet of the pictures, or do both in one run, the folder first. Errors from either job arrive as
 * exceptions, are printed and give exit code 1.
 */
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

#include "Atlases.h"
#include "ContactSheet.h"
#include "Digest.h"
#include "PictureTables.h"
#include "Sounds.h"
#include "Texts.h"

namespace assets {
namespace {

/// Everything in the source folder that is not the recipe of something else ships as it is.
void addVerbatimFiles(Build& build, const fs::path& sources) {
    const std::set<fs::path> recipes = {"atlases.txt", "palette.txt", "pictures", "sounds.txt", "svg"};
    for (const fs::path& file : listFiles(sources)) {
        const fs::path name = file.lexically_relative(sources);
        // Compares the first part of the relative path, so `svg` leaves out that whole folder,
        // while the files under `texts` are shipped.
        if (!recipes.contains(*name.begin())) {
            build.add(name, readFile(file));
        }
    }
}

void buildAll(const fs::path& sources, const fs::path& output) {
    // Hashes the running program itself, so a rebuilt tool that differs gives Build a different
    // digest.
    Build build(output, Digest().add(readFile("/proc/self/exe")).value());
    // Checked first, so a bad text stops the run before any entry is added.
    checkTexts(sources);
    addPictures(build, sources, readPictureTables(sources));
    addSounds(build, sources);
    addVerbatimFiles(build, sources);
    if (const size_t written = build.run()) {
        std::cout << "Wrote " << written << " asset files\n";
    }
}

void writeContactSheet(const fs::path& sources, const fs::path& sheet, const std::regex& only) {
    std::vector<NamedPicture> pictures = readPictureTables(sources);
    std::erase_if(pictures, [&](const NamedPicture& named) {
        // The picture `sword` from `pictures/ui/icons.txt` is matched as `ui/icons/sword`. The
        // expression may match any part of that, and an empty one keeps every picture.
        const fs::path table = named.place.file.lexically_relative(sources / "pictures").replace_extension();
        return !std::regex_search((table / named.name).string(), only);
    });
    writeFile(sheet, drawContactSheet(pictures).encodePng());
}

}  // namespace
}  // namespace assets

int main(int argc, char** argv) {
    std::string sources = "assets", output, sheet, only;
    CLI::App app("Turns the asset sources into the files that the game loads.");
    app.add_option("--sources", sources, "The source folder")->check(CLI::ExistingDirectory)->capture_default_str();
    // At least one option of this group must be given.
    auto* results = app.add_option_group("Results")->require_option();
    results->add_option("--output", output, "The folder to bring up to date");
    results->add_option("--sheet", sheet, "A PNG file to draw a contact sheet into");
    app.add_option("--only", only, "Puts on the sheet only the pictures whose table/name matches this expression");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!output.empty()) {
            assets::buildAll(sources, output);
        }
        if (!sheet.empty()) {
            // The expression is compiled inside the try block, so a malformed one is reported like
            // other errors.
            assets::writeContactSheet(sources, sheet, std::regex(only));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
