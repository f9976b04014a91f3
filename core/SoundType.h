/*
 * Maps constant names used in code to sound file names, given without folder or extension. A name
 * alone does not say where its file is: the caller picks the folder by choosing the bingo or the
 * slots call of SoundManager. The fixed names are compile-time constants, the slot music name is
 * built from the current room at each call, and All lists the fixed ones as a table.
 */
#pragma once
#include <string>

// The names of the game's sound files. Bingo sounds live under "Sound/Ralto/bingoSound/", slot sounds
// under "Sound/PriteSlots/"; play them through SoundManager with the matching call.
struct SoundType {
    // Bingo sounds.
    static constexpr const char* go321 = "321go";
    static constexpr const char* add_time = "add_time";
    static constexpr const char* bad_daub = "bad_daub";
    static constexpr const char* background = "background";
    // The same file name as slots_bonus_get; only the folder tells the two sounds apart.
    static constexpr const char* bonus_get = "bonus_get";
    static constexpr const char* collect_now = "collect_now";
    static constexpr const char* click = "click";
    static constexpr const char* close_menu = "close_menu";
    static constexpr const char* daub = "daub";
    static constexpr const char* daub_coin = "daub_coin";
    static constexpr const char* daub_events = "daub_events";
    static constexpr const char* daub_xp = "daub_xp";
    static constexpr const char* daub_chest = "daub_chest";
    static constexpr const char* daub_wrong = "daub_wrong";
    static constexpr const char* gem_move = "gem_move";
    static constexpr const char* last15 = "last15";
    static constexpr const char* last10_1 = "last10_1";
    static constexpr const char* last10_2 = "last10_2";
    static constexpr const char* next_ball = "next_ball";
    static constexpr const char* open_chest = "open_chest";
    static constexpr const char* powerup_charge = "powerup_charge";
    static constexpr const char* powerup_use = "powerup_use";
    static constexpr const char* ready_go = "ready_go";
    static constexpr const char* rocket = "rocket";
    static constexpr const char* round_over = "round_over";
    static constexpr const char* cooldown = "cooldown";
    static constexpr const char* level_up = "level_up";
    static constexpr const char* bingo = "bingo";
    // The file name is shorter than the constant's, so look the file up by this value and not by
    // the field name.
    static constexpr const char* typeWriter = "type";

    // Slot sounds.
    static constexpr const char* slots_of5akind = "5ofkind";
    static constexpr const char* slots_back_game = "back_game";
    static constexpr const char* slots_button_spin = "button_spin";
    static constexpr const char* slots_big_win = "big_win";
    static constexpr const char* slots_bonus_get = "bonus_get";
    static constexpr const char* slots_chest_open = "chest_open";
    static constexpr const char* slots_click_sound = "click_sound";
    static constexpr const char* slots_double_flip = "double_flip";
    // Written without an underscore, unlike double_flip and double_lost; the string must match the
    // file exactly.
    static constexpr const char* slots_double_win = "doublewin";
    static constexpr const char* slots_double_lost = "double_lost";
    static constexpr const char* slots_fly = "fly";
    static constexpr const char* slots_free_spin = "free_spin";
    static constexpr const char* slots_gem_get = "gem_get";
    static constexpr const char* slots_get_chest = "get_chest";
    // Shares its file name with the bingo level_up, so playing it through PlayBingoSound would
    // pick the bingo sound instead.
    static constexpr const char* slots_level_up = "level_up";
    static constexpr const char* slots_puzzle = "puzzle";
    static constexpr const char* slots_puzzle_click = "puzzle_click";
    static constexpr const char* slots_reel_stop = "reel_stop";
    // The digit comes first only in the string, since a C++ name cannot start with one.
    static constexpr const char* slots_wild3 = "3wild";
    static constexpr const char* slots_light = "light";
    static constexpr const char* slots_puzzle_comp = "puzzle_comp";
    static constexpr const char* slots_quick_roll = "quick_roll";
    static constexpr const char* slots_spin2 = "spin2";
    static constexpr const char* slots_Bigwin2 = "big_win2";
    static constexpr const char* slots_light_off = "light_off";
    static constexpr const char* slots_light_on = "light_on";

    // The slot music of the current room: "Bg/" and the room id.
    static std::string slots_bg_pirate();

    // Every fixed name, for the sound tools and checks: {field name, file name}.
    struct Entry {
        // The constant's name as written in code, such as "typeWriter", whose file is "type".
        const char* field;
        const char* file;
        // True for names under the slots folder, false for the bingo folder. Needed to identify a
        // sound, as "bonus_get" and "level_up" each occur once with either value.
        bool slots;
    };
    // Writes the number of entries through count, which must not be null, and returns the first
    // entry of a static array.
    static const Entry* All(int* count);
};
