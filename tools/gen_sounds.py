#!/usr/bin/env python3
"""Makes every sound the game plays, as OGG Vorbis under assets/sound/.

    tools/gen_sounds.py [--out assets] [--check]

Needs sox, espeak-ng and oggenc (Debian: sox libsox-fmt-all espeak-ng vorbis-tools). The files are
committed, so a fresh checkout plays without running this; run it again after changing a recipe.

- The 75 called numbers are spoken by espeak-ng ("B 7") and brightened a little.
- The effects are synthesised with sox: short, bright and friendly.
- The music is a 16 s loop; what rings past its end is folded back onto its start, so it repeats
  without a click at the seam.
- Every file is levelled: effects and voices to one loudness (their loudest 50 ms), the music well
  under it, and no peak above -1 dBFS after encoding. --check prints the measured peak and loudness of each file.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

RATE = 44100
PEAK_CAP_DB = -1.5          # before encoding
DECODED_PEAK_CAP_DB = -1.1  # after: no clipping, with a margin below -1 dBFS
# Loudness: effects and voices by their loudest 50 ms (sox's "RMS Pk"), so a sparse tick and a long
# fanfare sound alike; the music, which is steady, by its RMS over the whole loop, a good deal lower.
EFFECT_LOUD_DB = -11.0
MUSIC_RMS_DB = -20.0

NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def hz(name):
    """'A4' -> 440.0"""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12)


class Gen:
    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0

    def path(self):
        self.n += 1
        return os.path.join(self.tmp, "p%05d.wav" % self.n)

    def sox(self, *args):
        subprocess.run(["sox", *map(str, args)], check=True, stderr=subprocess.DEVNULL)

    def tone(self, dur, wave, freq, attack=0.004, release=None, vol=1.0, extra=()):
        """One note with a quick attack and a fade to silence (no clicks at either end)."""
        out = self.path()
        release = dur * 0.8 if release is None else release
        what = [wave] if freq == "" else [wave, freq]
        self.sox("-n", "-r", RATE, "-c", 1, out, "synth", dur, *what, "vol", vol,
                 "fade", "q", attack, dur, release, *extra)
        return out

    def silence(self, dur):
        out = self.path()
        self.sox("-n", "-r", RATE, "-c", 1, out, "trim", 0, dur)
        return out

    def chord(self, dur, wave, freqs, attack=0.01, release=None, vol=1.0):
        return self.mix([(0, self.tone(dur, wave, f, attack, release, vol)) for f in freqs])

    def seq(self, parts):
        out = self.path()
        self.sox(*parts, out)
        return out

    def mix(self, placed):
        """placed: [(start seconds, file)] -> one file, each at its start, summed at full volume."""
        if len(placed) == 1 and placed[0][0] == 0:
            return placed[0][1]
        args = ["-m"]
        for start, f in placed:
            if start > 0:
                shifted = self.path()
                self.sox(f, shifted, "pad", "%.5f" % start)
                f = shifted
            args += ["-v", 1, f]
        out = self.path()
        self.sox(*args, out)
        return out

    def fx(self, f, *effects):
        out = self.path()
        self.sox(f, out, *effects)
        return out


def stats(f):
    r = subprocess.run(["sox", f, "-n", "stats"], capture_output=True, text=True, check=True).stderr
    vals = {}
    for line in r.splitlines():
        parts = line.split()
        if line.startswith("Pk lev dB"):
            vals["peak"] = float(parts[3])
        elif line.startswith("RMS lev dB"):
            vals["rms"] = float(parts[3])
        elif line.startswith("RMS Pk dB"):
            vals["loud"] = float(parts[3])
        elif line.startswith("Length s"):
            vals["length"] = float(parts[2])
    return vals


def level(g, f, target, key):
    """Gain to the loudness target (key: "loud" for the loudest 50 ms, "rms" for the whole file),
    never past the peak cap."""
    s = stats(f)
    if target - s[key] > PEAK_CAP_DB - s["peak"]:
        # A sharp attack would hold the whole sound under the cap: tame the peaks first (a fast,
        # gentle limiter above -14 dB), so its body can come up to the loudness of the others.
        f = g.fx(f, "gain", "-n", -1, "compand", "0.001,0.04", "-80,-80,-14,-14,0,-7", 0, -90, 0.001)
        s = stats(f)
    gain = min(target - s[key], PEAK_CAP_DB - s["peak"])
    return g.fx(f, "gain", "%.2f" % gain)


def encode(wav, ogg, quality):
    """Encodes, then checks the decoded peak: the codec overshoots on sharp attacks, so a file that
    comes out above the cap is turned down by the excess and encoded again."""
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    gain = 0.0
    for _ in range(4):
        pcm16 = wav[:-4] + "-16.wav"
        subprocess.run(["sox", wav, "-b", "16", pcm16, "gain", "%.2f" % gain], check=True, stderr=subprocess.DEVNULL)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", ogg, pcm16], check=True)
        over = stats(ogg)["peak"] - DECODED_PEAK_CAP_DB
        if over <= 0:
            return
        gain -= over + 0.1
    sys.exit("gen_sounds: %s stays above %.1f dBFS" % (ogg, DECODED_PEAK_CAP_DB))


# ---- effects -------------------------------------------------------------------------------------

def arp(g, notes, step, dur, wave="pluck", vol=1.0, release=None):
    return g.mix([(i * step, g.tone(dur, wave, hz(n), release=release, vol=vol)) for i, n in enumerate(notes)])


def sparkle(g, start_note, count=5, step=0.035):
    base = hz(start_note)
    return g.mix([(i * step, g.tone(0.18, "sine", base * 2 ** (i * 4 / 12), vol=0.6)) for i in range(count)])


def effects(g):
    e = {}
    e["click"] = g.mix([(0, g.tone(0.05, "sine", 1900, attack=0.001, release=0.045)),
                        (0, g.tone(0.03, "square", 950, attack=0.001, release=0.028, vol=0.3))])
    e["close_menu"] = g.fx(g.tone(0.14, "sine", "1200:500", attack=0.002), "gain", -1)
    e["daub"] = g.mix([(0, g.tone(0.16, "pluck", hz("E6"))), (0, g.tone(0.09, "sine", hz("E5"), vol=0.6))])
    e["daub_coin"] = g.mix([(0, g.tone(0.08, "square", hz("B5"), vol=0.5)),
                            (0.07, g.tone(0.32, "square", hz("E6"), vol=0.5, release=0.3))])
    e["daub_xp"] = g.mix([(0, g.tone(0.2, "sine", "900:1800", attack=0.002)), (0.02, sparkle(g, "E6", 3))])
    e["daub_chest"] = g.mix([(0, g.tone(0.12, "triangle", hz("G4"))), (0.06, arp(g, ["C6", "E6", "G6"], 0.05, 0.2))])
    e["daub_events"] = arp(g, ["G5", "C6", "E6", "G6"], 0.045, 0.2)
    e["daub_wrong"] = g.mix([(0, g.tone(0.22, "square", hz("D3"), vol=0.45)),
                             (0, g.tone(0.22, "square", hz("D#3"), vol=0.45))])
    e["bad_daub"] = g.seq([g.tone(0.1, "sawtooth", hz("A3"), vol=0.5), g.tone(0.18, "sawtooth", hz("F3"), vol=0.5)])
    e["gem_move"] = g.mix([(0, g.tone(0.35, "sine", "1200:2600", attack=0.01)), (0.1, sparkle(g, "A6", 4, 0.04))])
    e["bonus_get"] = arp(g, ["C5", "E5", "G5", "C6", "E6", "G6"], 0.06, 0.3)
    e["collect_now"] = g.mix([(0, arp(g, ["E5", "A5", "C#6"], 0.07, 0.25)),
                              (0.21, g.chord(0.45, "triangle", [hz("A5"), hz("C#6"), hz("E6")], vol=0.45))])
    e["open_chest"] = g.mix([(0, g.tone(0.12, "brownnoise", "", attack=0.002, vol=0.6)),
                             (0.08, arp(g, ["C5", "G5", "C6", "E6", "G6", "C7"], 0.05, 0.35))])
    e["next_ball"] = g.mix([(0, g.tone(0.08, "sine", "500:900", attack=0.002)),
                            (0.06, g.tone(0.22, "triangle", hz("A5"), attack=0.005))])
    e["add_time"] = g.mix([(0, g.tone(0.12, "sine", hz("C6"))), (0.1, g.tone(0.12, "sine", hz("G6"))),
                           (0.2, g.tone(0.25, "triangle", hz("C7"), vol=0.6))])
    e["last15"] = g.seq([g.tone(0.12, "square", hz("A5"), vol=0.4), g.silence(0.08),
                         g.tone(0.12, "square", hz("A5"), vol=0.4)])
    e["powerup_charge"] = g.tone(0.45, "sine", "400:1600", attack=0.01, release=0.1, extra=("tremolo", 18, 60))
    e["powerup_use"] = g.mix([(0, g.tone(0.5, "sawtooth", "300:1400", attack=0.005, vol=0.35)),
                              (0.15, sparkle(g, "C6", 6, 0.04))])
    e["cooldown"] = g.tone(0.35, "triangle", "1400:500", attack=0.005)
    e["rocket"] = g.mix([(0, g.tone(0.8, "pinknoise", "", attack=0.05, release=0.5, vol=0.7,
                                     extra=("highpass", 600))),
                         (0, g.tone(0.8, "sine", "200:1800", attack=0.05, release=0.4, vol=0.6))])
    e["ready_go"] = g.mix([(0, g.tone(0.15, "square", hz("C5"), vol=0.4)),
                           (0.2, g.chord(0.45, "square", [hz("C6"), hz("G6")], vol=0.3))])
    beep = lambda n: g.tone(0.16, "square", hz(n), vol=0.4, release=0.12)
    e["321go"] = g.mix([(0, beep("A4")), (0.6, beep("A4")), (1.2, beep("A4")),
                        (1.8, g.chord(0.5, "square", [hz("A5"), hz("E6")], vol=0.3))])
    e["round_over"] = arp(g, ["G5", "E5", "C5", "G4"], 0.14, 0.35, wave="triangle")
    e["level_up"] = g.mix([(0, arp(g, ["C5", "E5", "G5", "C6"], 0.09, 0.25, wave="triangle")),
                           (0.36, g.chord(0.8, "triangle", [hz("C6"), hz("E6"), hz("G6")], vol=0.5)),
                           (0.36, sparkle(g, "C7", 5, 0.06))])
    e["bingo"] = g.mix([(0, arp(g, ["G5", "C6", "E6", "G6", "C7"], 0.07, 0.3, wave="square", vol=0.35)),
                        (0.35, g.chord(0.9, "triangle", [hz("C6"), hz("E6"), hz("G6"), hz("C7")], vol=0.45)),
                        (0.35, sparkle(g, "E7", 6, 0.05))])
    e["type"] = g.tone(0.025, "square", 2400, attack=0.0005, release=0.02, vol=0.5)
    # The clock's last ten seconds: a one-second tick loop and a faster, higher one.
    e["last10_1"] = g.mix([(0, g.tone(0.06, "sine", 1500, attack=0.001)), (0.5, g.tone(0.06, "sine", 1100, attack=0.001)),
                           (0.999, g.silence(0.001))])
    e["last10_2"] = g.mix([(t * 0.25, g.tone(0.05, "sine", 1800 if t % 2 == 0 else 1400, attack=0.001))
                           for t in range(4)] + [(0.999, g.silence(0.001))])
    return e


def slot_effects(g, bingo):
    """The slot machines' sounds (no slot game is played, but the names must resolve)."""
    s = {}
    s["5ofkind"] = arp(g, ["C5", "D5", "E5", "G5", "C6"], 0.08, 0.3)
    s["back_game"] = bingo["close_menu"]
    s["button_spin"] = g.tone(0.2, "sine", "600:1200", attack=0.003)
    s["big_win"] = bingo["bingo"]
    s["bonus_get"] = bingo["bonus_get"]
    s["chest_open"] = bingo["open_chest"]
    s["click_sound"] = bingo["click"]
    s["double_flip"] = g.tone(0.15, "pinknoise", "", attack=0.002, extra=("bandpass", 2000, 800))
    s["doublewin"] = arp(g, ["E5", "G5", "E6"], 0.08, 0.3)
    s["double_lost"] = arp(g, ["E5", "C5", "A4"], 0.12, 0.3, wave="triangle")
    s["fly"] = g.tone(0.3, "sine", "800:2000", attack=0.01)
    s["free_spin"] = arp(g, ["G5", "B5", "D6", "G6"], 0.06, 0.3)
    s["gem_get"] = bingo["gem_move"]
    s["get_chest"] = bingo["daub_chest"]
    s["level_up"] = bingo["level_up"]
    s["puzzle"] = g.tone(0.2, "pluck", hz("D6"))
    s["puzzle_click"] = g.tone(0.06, "sine", 1500, attack=0.001)
    s["reel_stop"] = g.mix([(0, g.tone(0.08, "brownnoise", "", attack=0.001, vol=0.8)),
                            (0, g.tone(0.1, "sine", 180, attack=0.001))])
    s["3wild"] = arp(g, ["A5", "C#6", "E6"], 0.1, 0.3, wave="square", vol=0.4)
    s["light"] = g.tone(0.2, "sine", hz("A6"), extra=("tremolo", 25, 50))
    s["puzzle_comp"] = bingo["collect_now"]
    s["quick_roll"] = g.mix([(i * 0.05, g.tone(0.04, "sine", 900 + 60 * i, attack=0.001)) for i in range(8)])
    s["spin2"] = g.tone(0.35, "sine", "500:1500", attack=0.005, extra=("tremolo", 12, 40))
    s["big_win2"] = bingo["level_up"]
    s["light_off"] = g.tone(0.15, "sine", "1400:700", attack=0.002)
    s["light_on"] = g.tone(0.15, "sine", "700:1400", attack=0.002)
    return s


# ---- music ---------------------------------------------------------------------------------------

def music_loop(g, bars, beat, chords, bass_vol=0.7, lead=True):
    """A light, bouncy loop: a soft pad, a plucked bass on each beat and a bell figure over it.
    Returns (file, loop length)."""
    bar = 4 * beat
    length = bars * bar
    placed = []
    for b in range(bars):
        chord = chords[b % len(chords)]
        t0 = b * bar
        placed.append((t0, g.chord(bar + 0.6, "triangle", [hz(n) for n in chord], attack=0.08, release=0.7, vol=0.22)))
        root = chord[0][:-1] + str(int(chord[0][-1]) - 1)
        for k in range(4):
            note = root if k % 2 == 0 else chord[2][:-1] + str(int(chord[2][-1]) - 1)
            placed.append((t0 + k * beat, g.tone(beat * 0.9, "pluck", hz(note), vol=bass_vol, release=beat * 0.7)))
        if lead:
            figure = [chord[2], chord[1], chord[0], chord[1]]
            for k, n in enumerate(figure):
                hi = n[:-1] + str(int(n[-1]) + 1)
                placed.append((t0 + k * beat + beat / 2, g.tone(beat * 1.2, "sine", hz(hi), vol=0.28, release=beat)))
    full = g.mix(placed)
    # Fold what rings past the end back onto the start: the loop is seamless by construction.
    head = g.fx(full, "trim", 0, "%.6f" % length)
    tail = g.fx(full, "trim", "%.6f" % length)
    looped = g.mix([(0, head), (0, tail)])
    looped = g.fx(looped, "trim", 0, "%.6f" % length)
    return looped, length


def seam_jump(ogg):
    """Largest sample step across the loop's seam and inside it (16-bit units), after decoding."""
    raw = subprocess.run(["sox", ogg, "-t", "s16", "-c", "1", "-"], capture_output=True, check=True).stdout
    s = struct.unpack("<%dh" % (len(raw) // 2), raw)
    inside = max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    return abs(s[0] - s[-1]), inside


# ---- numbers -------------------------------------------------------------------------------------

def spoken(g, letter, number):
    raw = g.path()
    subprocess.run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "60", "-w", raw,
                    "%s %d" % (letter.upper(), number)], check=True)
    f = g.fx(raw, "rate", RATE, "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%", "reverse",
             "highpass", 120, "treble", 3)
    # A second pass: the fade needs the trimmed length.
    return g.fx(f, "fade", "q", 0.005, "-0", 0.03, "pad", 0.02, 0.05)


def column(number):
    return "b" if number < 16 else "i" if number <= 30 else "n" if number <= 45 else "g" if number <= 60 else "o"


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "assets"))
    ap.add_argument("--check", action="store_true", help="only measure the committed files")
    args = ap.parse_args()
    root = os.path.join(args.out, "sound")
    bingo_dir = os.path.join(root, "ralto", "bingosound")
    slots_dir = os.path.join(root, "priteslots")

    if not args.check:
        for tool in ("sox", "espeak-ng", "oggenc"):
            if not shutil.which(tool):
                sys.exit("gen_sounds: %s is missing (apt-get install sox libsox-fmt-all espeak-ng vorbis-tools)" % tool)
        with tempfile.TemporaryDirectory() as tmp:
            g = Gen(tmp)
            bingo = effects(g)
            for name, f in bingo.items():
                encode(level(g, f, EFFECT_LOUD_DB, "loud"), os.path.join(bingo_dir, name + ".ogg"), 4)
            for name, f in slot_effects(g, bingo).items():
                encode(level(g, f, EFFECT_LOUD_DB, "loud"), os.path.join(slots_dir, name + ".ogg"), 4)
            for n in range(1, 76):
                letter = column(n)
                encode(level(g, spoken(g, letter, n), EFFECT_LOUD_DB, "loud"),
                       os.path.join(bingo_dir, "numbers", "%s%d.ogg" % (letter, n)), 2)
            music, _ = music_loop(g, 8, 0.5, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"],
                                              ["G3", "B3", "D4"]])
            encode(level(g, music, MUSIC_RMS_DB, "rms"), os.path.join(bingo_dir, "background.ogg"), 3)
            # The slot rooms' music: one short loop per room, so the room's name always resolves.
            slot_music, _ = music_loop(g, 4, 0.45, [["D4", "F4", "A4"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"],
                                                   ["A3", "C#4", "E4"]], lead=False)
            slot_music = level(g, g.fx(slot_music, "rate", 22050), MUSIC_RMS_DB, "rms")
            for room in range(0, 17):
                encode(slot_music, os.path.join(slots_dir, "bg", "%d.ogg" % room), 0)

    report(root)


def report(root):
    rows, total = [], 0
    for d, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith(".ogg"):
                p = os.path.join(d, f)
                total += os.path.getsize(p)
                rows.append((os.path.relpath(p, root), stats(p)))
    rows.sort()
    groups = {"effects": [], "numbers": [], "music": []}
    for rel, s in rows:
        kind = "numbers" if "/numbers/" in rel else "music" if rel.endswith("background.ogg") or "/bg/" in rel else "effects"
        groups[kind].append((rel, s))
        print("%-44s peak %6.2f  loudest 50 ms %6.2f  rms %6.2f dBFS  %5.2f s" %
              (rel, s["peak"], s["loud"], s["rms"], s["length"]))
    for kind, items in groups.items():
        if not items:
            continue
        peaks = [s["peak"] for _, s in items]
        loud = [s["loud"] for _, s in items]
        rms = [s["rms"] for _, s in items]
        print("%-8s %3d files: peak max %.2f dBFS; loudest 50 ms %.2f .. %.2f dBFS; rms %.2f .. %.2f dBFS" %
              (kind, len(items), max(peaks), min(loud), max(loud), min(rms), max(rms)))
    bg = os.path.join(root, "ralto", "bingosound", "background.ogg")
    if os.path.exists(bg):
        seam, inside = seam_jump(bg)
        print("music seam: step %d across the seam, largest step inside %d (16-bit units)" % (seam, inside))
    print("total %.2f MB in %d files" % (total / 1e6, len(rows)))


if __name__ == "__main__":
    main()
