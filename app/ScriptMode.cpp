/*
 * Plays a text script against a headless game. RunScript loads the whole file, builds the runtime
 * and start scene, and hands the text to RunScriptText, which turns each line into one GameDriver
 * call. The exit code is 0 when all passed, 1 at the first failed command and 2 when the file
 * cannot be read.
 */
#include "app/ScriptMode.h"


#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "engine/AudioBackend.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {
// Splits a line into words; a double-quoted word may hold spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote counts only at the start of a word, so a"b c" gives two words, a"b and c". An
        // unclosed quote runs to the end of the line, and "" gives an empty word.
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size();
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            w = line.substr(i, end - i);
            i = end;
        }
        out.push_back(w);
    }
    return out;
}

// Everything after the command word, as one argument (quotes removed when it is one quoted word).
std::string Rest(const std::string& line, const std::string& command) {
    // The command is the line's first word, so the first match is the command itself, even if the
    // path repeats it. Inner spaces survive without quotes: tap Main/Play Button yields Main/Play
    // Button.
    std::size_t at = line.find(command);
    std::string rest = at == std::string::npos ? "" : line.substr(at + command.size());
    std::size_t b = rest.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    rest = rest.substr(b, rest.find_last_not_of(" \t\r") - b + 1);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}
}  // namespace

int RunScriptText(GameDriver& driver, const std::string& text, const std::string& name, std::ostream& err) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int done = 0;
    while (std::getline(in, line)) {
        // Skipped lines count here but not in done, so reported numbers match the file.
        ++number;
        auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& cmd = words[0];
        auto fail = [&](const std::string& why) {
            err << name << ":" << number << ": " << line << ": " << why << "\n";
            return 1;
        };
        if (cmd == "wait") {
            char* end = nullptr;
            double s = words.size() == 2 ? std::strtod(words[1].c_str(), &end) : -1;
            // strtod stops at the first character it cannot use, so "2s" is refused instead of
            // waiting 2 seconds.
            if (words.size() != 2 || !end || *end != '\0' || s < 0 || s > 3600)
                return fail("wait takes a number of seconds from 0 to 3600");
            driver.Step(s);
        } else if (cmd == "tap") {
            std::string path = Rest(line, "tap");
            if (path.empty()) return fail("tap takes a node path");
            std::string why;
            if (!driver.Tap(path, &why)) return fail(why);
        } else if (cmd == "back") {
            if (words.size() != 1) return fail("back takes nothing");
            driver.Back();
        } else if (cmd == "expect") {
            if (words.size() < 2 || words.size() > 3) return fail("expect takes a node path and an optional text");
            eng::Node* n = driver.Find(words[1]);
            // Separate messages tell a wrong path from a node that exists but is hidden.
            if (!n) return fail("no such node");
            if (!n->activeInHierarchy()) return fail("not shown");
            // The text must match exactly; a third word of "" checks that the node shows nothing.
            if (words.size() == 3 && GameDriver::TextOf(n) != words[2])
                return fail("shows \"" + GameDriver::TextOf(n) + "\"");
        } else if (cmd == "shot") {
            if (words.size() != 2) return fail("shot takes a file name");
            if (!driver.Shot(words[1])) return fail("could not write the picture");
        } else {
            return fail("unknown command (wait, tap, back, expect, shot)");
        }
        ++done;
    }
    std::cout << name << ": " << done << " commands passed\n";
    return 0;
}

int RunScript(const AppOptions& opt) {
    // Binary mode can leave a '\r' on each line; Words treats it as a space and Rest trims it.
    std::ifstream file(opt.script, std::ios::binary);
    if (!file) {
        std::cerr << "script: cannot read " << opt.script << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    eng::Runtime::Options ro;
    // A script plays a fresh game unless told which saved game to use, and the same one every time.
    ro.prefsPath = SavePathFor(opt, /*headless=*/true);
    // Seed 0 means none was given and becomes 1.
    ro.seed = opt.seed != 0 ? opt.seed : 1;
    ro.headless = true;
    int rc = 0;
    {
        // The components are registered before the scene is built, and one step runs before the
        // first command. Leaving this block destroys the driver, scope and runtime, in that order.
        eng::Runtime rt(ro);
        eng::Runtime::Scope scope(rt);
        GameApp::RegisterGameComponents(rt);
        eng::InstallAudio(rt, false, true);
        GameApp::BuildStartScene(rt);
        GameDriver driver(rt);
        driver.Step(0);
        rc = RunScriptText(driver, text.str(), opt.script, std::cerr);
        // Reached after a failed command too, so progress up to the failure is flushed.
        rt.prefs().Flush();
    }
    return rc;
}
