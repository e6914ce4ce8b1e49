#!/usr/bin/env bash
# Synthesises the game's placeholder sounds with sox into assets/Adr/Audio/.
# Effects are mono 22.05 kHz; the music beds are short seamless loops.
# Run from anywhere: tools/sounds/make_sounds.sh   (needs sox with Ogg Vorbis)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/assets/Adr/Audio"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/Sound"

rate=22050
fmt=(-r "$rate" -c 1 -b 16)

# note DUR WAVE FREQ [EFFECTS...] -> prints a temp wav path with one decaying tone
# each piece is made in a subshell, so names come from mktemp rather than a counter
piece() { mktemp "$tmp/XXXXXX.wav"; }

note() {
    local dur=$1 wave=$2 freq=$3
    shift 3
    local f
    f="$(piece)"
    sox -n "${fmt[@]}" "$f" synth "$dur" "$wave" "$freq" fade q 0.004 "$dur" "$(awk "BEGIN{print $dur*0.8}")" "$@"
    echo "$f"
}

# chord DUR WAVE FREQ... -> several tones at once
chord() {
    local dur=$1 wave=$2
    shift 2
    local parts=()
    for f in "$@"; do parts+=("$(note "$dur" "$wave" "$f")"); done
    local f
    f="$(piece)"
    if [ ${#parts[@]} -eq 1 ]; then cp "${parts[0]}" "$f"; else sox -m "${parts[@]}" "$f"; fi
    echo "$f"
}

# finish NAME FILES... -> joins the pieces, levels them and writes NAME.ogg
finish() {
    local name=$1
    shift
    sox "$@" "$tmp/join.wav"
    sox "$tmp/join.wav" -C 0 "$out/$name.ogg" gain -n -6
}

# a soft click for buttons
finish Sound/Button "$(note 0.05 sine 1500 lowpass 3000)"
finish ButtonClick "$(note 0.05 sine 1300 lowpass 3000)"
finish level_ClickItemEvent "$(note 0.06 sine 1100 lowpass 2500)"
# a nail leaving its plate: a quick upward pop
finish DingziClick01 "$(note 0.09 sine 500:1400 lowpass 4000)"
finish prop_in "$(note 0.1 sine 700:1600)"
finish popups "$(note 0.12 sine 400:900 lowpass 2500)"
# a nail landing: a low thunk into a box, a lighter one onto the spare row
finish DingziBox "$(note 0.14 sine 220:90 lowpass 800)"
finish DingziBar "$(note 0.12 sine 320:160 lowpass 1200)"
# a box closing: a bright chime
finish BoxClose "$(chord 0.7 sine 1046.5 1318.5 1568)"
finish CollectProgress "$(chord 0.15 sine 784)" "$(chord 0.3 sine 1046.5)"
finish MainpageGetStar "$(chord 0.35 sine 1568 2093)"
# a plate falling and sweeping props: whooshes of filtered noise
finish PropKong "$(note 0.5 pinknoise 0 sinc 300-2500 tremolo 2 40)"
finish PropClean "$(note 0.45 pinknoise 0 sinc 800-4000 tremolo 3 30)"
finish MainpageSwitch "$(note 0.2 pinknoise 0 sinc 1000-5000 gain -6)"
# a hammer blow and a broken bar: short noisy cracks
finish PropQiaosui "$(note 0.18 brownnoise 0 lowpass 1500)" "$(note 0.12 sine 180:60)"
finish progress_broken "$(note 0.25 brownnoise 0 lowpass 900)"
finish progress "$(note 0.4 sine 400:800 gain -3)"
# rewards and chests
finish Reward "$(chord 0.12 sine 784)" "$(chord 0.12 sine 988)" "$(chord 0.12 sine 1175)" "$(chord 0.4 sine 1568)"
finish Chest_jump "$(note 0.2 sine 300:700)" "$(note 0.15 sine 700:450)"
finish Chest_open "$(chord 0.6 sine 1318.5 1760 2637)"
finish BuildAreaComplete "$(chord 0.15 sine 659)" "$(chord 0.5 sine 880 1108.7)"
finish BuildComplete "$(chord 0.15 sine 523.3)" "$(chord 0.15 sine 659.3)" "$(chord 0.6 sine 784 1046.5 1318.5)"
finish TurntableStart "$(note 0.3 sine 300:900)"
finish TurntableProgress "$(note 0.08 sine 1200)" "$(note 0.08 sine 1400)"
finish TurntableReward "$(chord 0.15 sine 880)" "$(chord 0.5 sine 1174.7 1480)"
# a win fanfare and a short low phrase for a loss
finish GameWin "$(chord 0.15 triangle 523.3)" "$(chord 0.15 triangle 659.3)" "$(chord 0.15 triangle 784)" \
    "$(chord 0.7 triangle 1046.5 784 659.3)"
finish GameLose "$(chord 0.3 triangle 392 196)" "$(chord 0.3 triangle 349.2 174.6)" "$(chord 0.8 triangle 293.7 146.8)"

# bed NAME CHORDS... : calm looping pads, two seconds a chord; each chord swells in and out,
# so the loop joins without a click
bed() {
    local name=$1
    shift
    local parts=()
    for c in "$@"; do
        local tones=()
        for f in $c; do
            local t
            t="$(piece)"
            sox -n "${fmt[@]}" "$t" synth 2 sine "$f" tremolo 0.5 20 fade t 0.5 2 0.6 gain -6
            tones+=("$t")
        done
        local c
        c="$(piece)"
        sox -m "${tones[@]}" "$c"
        parts+=("$c")
    done
    sox "${parts[@]}" "$tmp/bed.wav"
    sox "$tmp/bed.wav" -C 0 "$out/$name.ogg" lowpass 2000 gain -n -10
}
# play: C major - A minor - F major - G major
bed BGM "261.6 329.6 392" "220 261.6 329.6" "174.6 220 261.6" "196 246.9 293.7"
# lobby: F major - D minor - B flat - C major
bed BGM02 "174.6 220 261.6" "146.8 174.6 220" "233.1 293.7 349.2" "261.6 329.6 392"
# winter lobby: G major - E minor - C major - D major, with a bell on top
bed BGMChris "196 246.9 293.7 784" "164.8 196 246.9 659.3" "130.8 164.8 196 523.3" "146.8 185 220 587.3"

echo "wrote $(ls "$out"/*.ogg "$out"/Sound/*.ogg | wc -l) sounds to $out"
