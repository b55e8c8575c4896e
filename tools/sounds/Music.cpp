/*
 * Builds three looping pieces of music from bar-by-bar tables. Each theme function hands a band
 * and its bars to write, which sizes one loop for the whole song and then mixes tune, bass, pad,
 * arpeggio and drums into it. Parts only add to that shared loop, so they may overlap, and a note
 * ringing past the last bar wraps into the first. Nothing limits the sum here, so the gains matter
 * relative to one another. Plucks and drums draw on one shared noise generator, so the order of
 * calls affects the exact samples.
 */
#include "Music.h"

#include <sstream>
#include <string>
#include <vector>

namespace sounds {

namespace {

// A chord by its root (semitones from A4, in the octave below A4 to A4) and its third.
struct Chord {
    int root;
    bool minor;
    // Three semitones make a minor third and four a major one: kAm, with root -12, has its third
    // at -9 and its fifth at -5.
    int third() const { return root + (minor ? 3 : 4); }
    int fifth() const { return root + 7; }
};

// One bar of four beats: its chord, its tune and its drums. The tune is written on an
// eighth-note grid as "SEMITONES:EIGHTHS" (from A4) or "r:EIGHTHS" for a rest; each drum line
// marks sixteenths with 'x' (full) or 'o' (soft).
struct Bar {
    Chord chord;
    const char* tune;
    const char* kick;
    const char* snare;
    const char* hat;
};

// A rest keeps its length, because it still has to move the tune's cursor on.
struct Note {
    bool rest;
    int semitones;
    int eighths;
};

// Splits on whitespace, then at the colon: "-5:2" becomes pitch -5 for two eighths. Every token
// needs its colon and whole numbers, as std::stoi throws on text it cannot read.
std::vector<Note> parseTune(const char* tune) {
    std::vector<Note> notes;
    std::istringstream in(tune);
    std::string token;
    while (in >> token) {
        const auto colon = token.find(':');
        const std::string pitch = token.substr(0, colon);
        const int length = std::stoi(token.substr(colon + 1));
        notes.push_back(pitch == "r" ? Note{true, 0, length} : Note{false, std::stoi(pitch), length});
    }
    return notes;
}

// How a song sounds: its tempo and the voice of each part.
struct Band {
    double bpm;
    // A plain function pointer, so a voice with more settings needs a wrapper such as softLead to
    // fix them.
    Samples (*tuneVoice)(double frequency, double seconds);
    double tuneGain;
    Samples (*bassVoice)(double frequency, double seconds);
    double bassGain;
    // Bass notes per beat: 1 holds quarters, 2 plays eighths.
    int bassPerBeat;
    // For the pad and the arpeggio, zero or less leaves the part out before anything is
    // synthesised.
    double padGain;
    double arpeggioGain;
    double drumGain;
};

class SongWriter {
  public:
    // Sixteen bars at 112 beats a minute are 64 beats of 0.536 s, a loop of about 34.3 s. The
    // length must be right from the start, since mixAround wraps by it and never grows the loop.
    SongWriter(const Band& band, std::size_t bars)
        : m_band(band), m_beat(60.0 / band.bpm), m_loop(samplesFor(bars * 4 * 60.0 / band.bpm), 0.0) {}

    // The start comes from the index, not from a running sum, so rounding does not pile up.
    // Swapping two of these calls would change which noise a pluck gets, though not the notes.
    void bar(std::size_t index, const Bar& bar) {
        const double start = static_cast<double>(index) * 4 * m_beat;
        layTune(start, bar.tune);
        layBass(start, bar.chord);
        layPad(start, bar.chord);
        layArpeggio(start, bar.chord);
        layDrums(start, bar);
    }

    // Moves the loop out, so no bar may be laid afterwards: mixAround needs a loop with a length.
    Samples take() { return std::move(m_loop); }

  private:
    std::size_t at(double seconds) const { return samplesFor(seconds); }

    void layTune(double start, const char* tune) {
        // The cursor moves by the written length while the sound is asked for 15% longer, so a
        // note overlaps what follows it. At 112 beats a minute an eighth is 0.268 s and its voice
        // gets 0.308 s. Nothing holds a tune to eight eighths: a longer one runs on over the next
        // bar.
        double cursor = start;
        for (const Note& note : parseTune(tune)) {
            const double length = note.eighths * m_beat / 2;
            if (!note.rest) {
                const Samples sound = m_band.tuneVoice(noteFrequency(note.semitones), length * 1.15);
                mixAround(m_loop, sound, m_band.tuneGain, at(cursor));
            }
            cursor += length;
        }
    }

    void layBass(double start, const Chord& chord) {
        const int notes = 4 * m_band.bassPerBeat;
        const double step = m_beat / m_band.bassPerBeat;
        for (int i = 0; i < notes; ++i) {
            // Root on the strong steps, the fifth and the octave between, as a bass walks.
            const int pattern[4] = {0, 0, 7, 12};
            // With two notes per beat, i = 5 takes the fifth and i = 7 the octave, while the other
            // six play the root. With one per beat only the first two pattern entries are reached,
            // so the bar stays on the root. The 24 puts the bass two octaves below the chord.
            const int semitones = chord.root - 24 + (i % 2 == 0 ? 0 : pattern[(i / 2) % 4]);
            const double gain = m_band.bassGain * (i % m_band.bassPerBeat == 0 ? 1.0 : 0.7);
            mixAround(m_loop, m_band.bassVoice(noteFrequency(semitones), step * 0.95), gain,
                      at(start + i * step));
        }
    }

    void layPad(double start, const Chord& chord) {
        if (m_band.padGain <= 0) {
            return;
        }
        // The 0.3 s past the bar let this pad's closing fade overlap the slow attack of the next
        // bar's pad, so the chords blend without a hole.
        for (const int semitones : {chord.root - 12, chord.third() - 12, chord.fifth() - 12}) {
            mixAround(m_loop, pad(noteFrequency(semitones), 4 * m_beat + 0.3, 1400), m_band.padGain,
                      at(start));
        }
    }

    void layArpeggio(double start, const Chord& chord) {
        if (m_band.arpeggioGain <= 0) {
            return;
        }
        // Climbs the chord to its octave and comes back, one note per eighth. Each pluck lasts a
        // beat and a half, so three ring together.
        const int steps[8] = {chord.root,    chord.third(), chord.fifth(), chord.root + 12,
                              chord.fifth(), chord.third(), chord.root,    chord.third()};
        for (int i = 0; i < 8; ++i) {
            const Samples sound = pluck(noteFrequency(steps[i]), m_beat * 1.5, 0.55);
            mixAround(m_loop, sound, m_band.arpeggioGain, at(start + i * m_beat / 2));
        }
    }

    void layDrumLine(double start, const char* line, const Samples& sound, double gain) {
        // Step i falls i quarter-beats into the bar: "x.......x.x....." hits at 0, 2 and 2.5
        // beats. A shorter line leaves the rest of the bar silent.
        for (int i = 0; i < 16 && line[i] != '\0'; ++i) {
            if (line[i] == 'x' || line[i] == 'o') {
                const double strength = line[i] == 'x' ? 1.0 : 0.45;
                mixAround(m_loop, sound, gain * strength * m_band.drumGain, at(start + i * m_beat / 4));
            }
        }
    }

    // The gains balance the kit before Band's drum gain: a soft hat in dunesTheme is 0.25 * 0.45 *
    // 0.9, about 0.1.
    void layDrums(double start, const Bar& bar) {
        layDrumLine(start, bar.kick, m_kick, 1.0);
        layDrumLine(start, bar.snare, m_snare, 0.55);
        layDrumLine(start, bar.hat, m_hat, 0.25);
    }

    Band m_band;
    double m_beat;
    Samples m_loop;
    // Each drum is synthesised once per song and reused for every hit. Members initialise in the
    // order they are declared, so the snare draws its noise before the hat, and both before any
    // note.
    Samples m_kick = kick();
    Samples m_snare = snare();
    Samples m_hat = hat(0.05);
};

Samples write(const Band& band, const std::vector<Bar>& bars) {
    SongWriter writer(band, bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        writer.bar(i, bars[i]);
    }
    return writer.take();
}

// The extra 0.6 s let the string ring on under the notes that follow.
Samples pluckedTune(double frequency, double seconds) {
    return pluck(frequency, seconds + 0.6, 0.5);
}

// Brightness 0.15 sets the low-pass of lead at 2.9 times the note's frequency; the 0.6 of
// brightLead sets it at 5.6 times.
Samples softLead(double frequency, double seconds) {
    return lead(frequency, seconds, 0.15);
}

Samples brightLead(double frequency, double seconds) {
    return lead(frequency, seconds, 0.6);
}

Samples pluckedBass(double frequency, double seconds) {
    return pluck(frequency, seconds, 0.4);
}

Samples squareBass(double frequency, double seconds) {
    return lead(frequency, seconds, 0.1);
}

constexpr Chord kAm{-12, true}, kF{-4, false}, kC{-9, false}, kG{-2, false}, kE{-5, false};
// kEm and kE share the root -5 and differ only in their third, -2 against -1.
constexpr Chord kEm{-5, true}, kD{-7, false}, kB{2 - 12, false};

} // namespace

// The closing kE holds a G sharp that leads back to the A minor of the first bar when the loop
// wraps. kFill replaces the snare line at the end of each half.
Samples dunesTheme() {
    // An oud-like pluck in A minor over a steady desert groove; the second half climbs higher.
    const char* kKick = "x.......x.x.....";
    const char* kSnare = "....x.......x...";
    const char* kFill = "....x...x.x.xxoo";
    const char* kHat = "x.o.x.o.x.o.x.o.";
    // In Band's order: tempo, tune voice and gain, bass voice and gain, bass notes per beat, then
    // the pad, arpeggio and drum gains.
    const Band band{112, pluckedTune, 0.55, pluckedBass, 0.6, 2, 0.05, 0, 0.9};
    return write(band, {
                           {kAm, "12:2 10:1 7:1 5:2 7:2", kKick, kSnare, kHat},
                           {kF, "3:2 5:1 3:1 0:4", kKick, kSnare, kHat},
                           {kC, "7:2 10:2 12:2 10:1 7:1", kKick, kSnare, kHat},
                           {kG, "5:3 3:1 2:4", kKick, kSnare, kHat},
                           {kAm, "12:2 15:2 12:1 10:1 7:2", kKick, kSnare, kHat},
                           {kF, "8:2 7:1 5:1 3:2 5:2", kKick, kSnare, kHat},
                           {kG, "7:2 5:2 2:2 -2:2", kKick, kSnare, kHat},
                           {kE, "-1:4 r:2 -5:2", kKick, kFill, kHat},
                           {kAm, "0:1 3:1 7:1 12:1 10:2 7:2", kKick, kSnare, kHat},
                           {kF, "8:3 7:1 5:2 3:2", kKick, kSnare, kHat},
                           {kC, "3:1 7:1 10:1 15:1 12:4", kKick, kSnare, kHat},
                           {kG, "10:2 7:2 5:2 2:2", kKick, kSnare, kHat},
                           {kAm, "12:3 10:1 12:2 15:2", kKick, kSnare, kHat},
                           {kF, "17:2 15:2 12:2 8:2", kKick, kSnare, kHat},
                           {kG, "10:2 7:2 5:2 2:2", kKick, kSnare, kHat},
                           {kE, "7:2 2:2 -1:4", kKick, kFill, kHat},
                       });
}

// Twelve bars at 84 beats a minute last as long as the sixteen of dunesTheme. The shaker is the
// hat sound, at its soft strength throughout.
Samples mapTheme() {
    // A calm walk in C major: a soft lead over arpeggios and a pad, a shaker and a light kick.
    const char* kKick = "x...............";
    const char* kNone = "................";
    const char* kShaker = "o.o.o.o.o.o.o.o.";
    const Band band{84, softLead, 0.32, pluckedBass, 0.45, 1, 0.08, 0.22, 0.6};
    return write(band, {
                           {kC, "7:3 5:1 3:4", kKick, kNone, kShaker},
                           {kAm, "0:3 3:1 7:4", kKick, kNone, kShaker},
                           {kF, "8:2 7:2 5:2 3:2", kKick, kNone, kShaker},
                           {kG, "5:6 r:2", kKick, kNone, kShaker},
                           {kC, "10:3 7:1 3:4", kKick, kNone, kShaker},
                           {{-5, true}, "7:2 5:2 2:4", kKick, kNone, kShaker},
                           {kF, "0:2 3:2 8:2 7:2", kKick, kNone, kShaker},
                           {kG, "5:4 2:4", kKick, kNone, kShaker},
                           {kAm, "12:3 10:1 7:4", kKick, kNone, kShaker},
                           {kF, "8:3 7:1 3:4", kKick, kNone, kShaker},
                           {kC, "7:2 5:2 3:2 5:2", kKick, kNone, kShaker},
                           {kG, "2:6 r:2", kKick, kNone, kShaker},
                       });
}

// Twenty bars at 144 beats a minute, about 33.3 s. The two kB bars at the end pull back to the E
// minor opening at the wrap.
Samples bossTheme() {
    // A driving E minor riff at a fight's tempo: four on the floor, sixteenth hats, square bass.
    const char* kKick = "x...x...x...x...";
    const char* kSnare = "....x.......x...";
    const char* kFill = "....x...x.xxxxxx";
    const char* kHat = "xoxoxoxoxoxoxoxo";
    const Band band{144, brightLead, 0.3, squareBass, 0.5, 2, 0.04, 0, 1.0};
    return write(band, {
                           {kEm, "7:1 7:1 10:1 7:1 12:1 7:1 10:1 9:1", kKick, kSnare, kHat},
                           {kEm, "7:1 7:1 5:1 7:1 2:2 r:2", kKick, kSnare, kHat},
                           {kC, "3:1 3:1 7:1 3:1 10:1 7:1 3:1 2:1", kKick, kSnare, kHat},
                           {kD, "5:1 5:1 9:1 5:1 12:2 9:2", kKick, kSnare, kHat},
                           {kEm, "7:1 7:1 10:1 7:1 12:1 7:1 10:1 9:1", kKick, kSnare, kHat},
                           {kEm, "7:1 7:1 5:1 7:1 2:2 r:2", kKick, kSnare, kHat},
                           {kF, "8:1 8:1 12:1 8:1 15:2 12:2", kKick, kSnare, kHat},
                           {kEm, "7:4 r:4", kKick, kFill, kHat},
                           {kAm, "12:2 15:2 17:2 15:1 12:1", kKick, kSnare, kHat},
                           {kAm, "10:2 12:2 7:4", kKick, kSnare, kHat},
                           {kEm, "7:1 10:1 12:1 14:1 15:2 14:2", kKick, kSnare, kHat},
                           {kEm, "12:2 10:2 7:4", kKick, kSnare, kHat},
                           {kC, "15:2 14:2 12:2 10:2", kKick, kSnare, kHat},
                           {kD, "9:2 12:2 17:4", kKick, kSnare, kHat},
                           {kEm, "19:4 17:2 14:2", kKick, kSnare, kHat},
                           {kEm, "15:2 14:2 12:2 10:2", kKick, kFill, kHat},
                           {kC, "3:1 7:1 10:1 15:1 10:1 7:1 3:1 7:1", kKick, kSnare, kHat},
                           {kD, "5:1 9:1 12:1 17:1 12:1 9:1 5:1 9:1", kKick, kSnare, kHat},
                           {kB, "6:2 2:2 -3:2 2:2", kKick, kSnare, kHat},
                           {kB, "6:4 r:4", kKick, kFill, kHat},
                       });
}

} // namespace sounds
