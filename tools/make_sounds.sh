#!/usr/bin/env bash
# Sound effects and background music of the game, made from scratch with sox (and espeak-ng for
# the voice of "goodjob").
#
#   make_sounds.sh --out MEDIA_DIR [--voice V]
#
# Writes MEDIA_DIR/Sounds/<effect>.wav and MEDIA_DIR/Music/{background,garden}.wav, 44.1 kHz mono 16-bit.
# Levels: spoken words peak at -1 dB, "goodjob" at -3 dB, effects between -6 and -12 dB (quieter
# still in loudness than the words), and the music at -16 dB, under everything.
# Tones are sines with a few soft harmonics and smooth envelopes: nothing square, nothing sharp.
set -euo pipefail

die() { echo "make_sounds: $*" >&2; exit 1; }

out="" voice="en-us+f3"
while (($#)); do
  case "$1" in
    --out) out="${2-}"; shift 2 || die "--out needs a folder" ;;
    --voice) voice="${2-}"; shift 2 || die "--voice needs a name" ;;
    *) die "unknown argument '$1' (usage: --out MEDIA_DIR [--voice V])" ;;
  esac
done
[[ -n "$out" ]] || die "usage: --out MEDIA_DIR [--voice V]"
command -v sox >/dev/null || die "sox is not installed (Debian package sox)"
command -v espeak-ng >/dev/null || die "espeak-ng is not installed (Debian package espeak-ng)"

R=44100
work="$(mktemp -d "${TMPDIR:-/tmp}/lexmora-sounds.XXXXXX")" || die "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Sounds" "$out/Music" || die "cannot create folders under $out"

SOX=(sox -V1 -R)   # -R: the same noise on every run, so the output is reproducible
n=0
# tmp VAR...: sets each VAR to the name of a new temporary file.
tmp() { local tmp_name; for tmp_name in "$@"; do n=$((n + 1)); printf -v "$tmp_name" '%s' "$work/t$n.wav"; done; }

# bell FILE FREQ DUR: a soft struck tone (sine with faint 2nd and 3rd harmonics), decaying.
bell() {
  local f="$1" freq="$2" dur="$3" a b c
  tmp a b c
  "${SOX[@]}" -n -r $R -c 1 -b 16 "$a" synth "$dur" sine "$freq"
  "${SOX[@]}" -n -r $R -c 1 -b 16 "$b" synth "$dur" sine "$(awk -v f="$freq" 'BEGIN{print 2*f}')"
  "${SOX[@]}" -n -r $R -c 1 -b 16 "$c" synth "$dur" sine "$(awk -v f="$freq" 'BEGIN{print 3*f}')"
  "${SOX[@]}" -m -v 0.7 "$a" -v 0.18 "$b" -v 0.06 "$c" "$f" fade l 0.006 "$dur" "$(awk -v d="$dur" 'BEGIN{print d-0.006}')"
}

# sweep FILE FROM TO DUR: a sine gliding between two pitches, rounded at both ends.
sweep() {
  local f="$1" from="$2" to="$3" dur="$4"
  "${SOX[@]}" -n -r $R -c 1 -b 16 "$f" synth "$dur" sine "$from-$to" \
    fade h "$(awk -v d="$dur" 'BEGIN{print d*0.15}')" "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.6}')"
}

# place FILE OFFSET: the file delayed by OFFSET seconds (as a sox pipe).
place() { echo "|sox -V1 $1 -p pad $2"; }

# mix OUT GAIN_DB INPUT...: sums inputs (files or pipes), softens the top end, normalises the peak.
mix() {
  local o="$1" gain="$2"; shift 2
  # With -m each input is scaled by 1/N, so the sum cannot clip; norm sets the final level.
  if (($# == 1)); then
    "${SOX[@]}" "$1" -r $R -c 1 -b 16 "$o" lowpass 6000 norm "$gain"
  else
    "${SOX[@]}" -m "$@" -r $R -c 1 -b 16 "$o" lowpass 6000 norm "$gain"
  fi
}

# Pitches (Hz).
B4=493.88 C5=523.25 D5=587.33 E5=659.25 F5=698.46 G5=783.99 A5=880.00 B5=987.77
C6=1046.50 E6=1318.51 G6=1567.98 C7=2093.00
C3=130.81 E3=164.81 F3=174.61 G3=196.00 A3=220.00 B3=246.94 C4=261.63 D4=293.66 E4=329.63 F4=349.23 G4=392.00 A4=440.00
C2=65.41 F2=87.31 G2=98.00 A2=110.00 D3=146.83

S="$out/Sounds"

# A bright two-note "bling" for choosing a level or a category.
tmp a b; bell "$a" $G5 0.18; bell "$b" $C6 0.30
mix "$S/LevelOrCategorySelect.wav" -6 "$a" "$(place "$b" 0.07)"

# Back: the same two notes falling.
tmp a b; bell "$a" $E5 0.18; bell "$b" $C5 0.30
mix "$S/back.wav" -7 "$a" "$(place "$b" 0.08)"

# Play: a quick rising arpeggio.
tmp a b c d; 
bell "$a" $C5 0.30; bell "$b" $E5 0.30; bell "$c" $G5 0.30; bell "$d" $C6 0.40
mix "$S/play.wav" -6 "$a" "$(place "$b" 0.07)" "$(place "$c" 0.14)" "$(place "$d" 0.21)"

# Picking up a jigsaw piece: a small upward "bup".
tmp a; sweep "$a" 380 760 0.10
mix "$S/jigsawPiecePick.wav" -12 "$a"

# Dropping it: a soft downward "dop" with a little low thump.
tmp a b; sweep "$a" 640 280 0.13; sweep "$b" 160 110 0.10
mix "$S/jigsawPieceDrop.wav" -10 "$a" "$(place "$b" 0.03)"

# A word found: a happy rising chime.
tmp a b c; 
bell "$a" $C6 0.35; bell "$b" $E6 0.35; bell "$c" $G6 0.50
mix "$S/right.wav" -6 "$a" "$(place "$b" 0.08)" "$(place "$c" 0.16)"

# Not a word: a gentle low "boo-oop", never a buzzer.
tmp a b; sweep "$a" 300 270 0.16; sweep "$b" 240 190 0.26
mix "$S/wrong.wav" -12 "$a" "$(place "$b" 0.13)"

# A hint: a quiet sparkle of high notes.
tmp a b c d; 
bell "$a" $E6 0.25; bell "$b" $G6 0.25; bell "$c" $C7 0.25; bell "$d" $G6 0.30
mix "$S/hint.wav" -10 "$a" "$(place "$b" 0.06)" "$(place "$c" 0.12)" "$(place "$d" 0.20)"

# Victory: a rising fanfare ending on a full chord.
parts=()
t=0
for p in $C5 $E5 $G5; do
  tmp a; bell "$a" "$p" 0.35; parts+=("$(place "$a" $t)"); t="$(awk -v t="$t" 'BEGIN{print t+0.12}')"
done
for p in $C5 $E5 $G5 $C6; do
  tmp a; bell "$a" "$p" 0.85; parts+=("$(place "$a" 0.38)")
done
mix "$S/victory.wav" -6 "${parts[@]}"

# "Good job!" in a cheerful voice, with a little chime after it.
tmp v vt; 
espeak-ng -v "$voice" -s 150 -p 75 -w "$v" "Good job!" 2>"$work/espeak.err" \
  || die "espeak-ng could not say 'Good job!': $(head -c 300 "$work/espeak.err")"
"${SOX[@]}" "$v" -r $R -c 1 -b 16 "$vt" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% fade t 0.04 reverse fade t 0.01
vlen="$(sox --i -D "$vt")"
awk -v l="$vlen" 'BEGIN { exit !(l > 0.3) }' || die "espeak-ng said nothing for 'Good job!'"
tmp a b; bell "$a" $G6 0.3; bell "$b" $C7 0.4
tmp c; "${SOX[@]}" -m "$a" "$(place "$b" 0.07)" "$c" vol 0.3
mix "$S/goodjob.wav" -3 "$vt" "$(place "$c" "$vlen")"

# Scene transition: a soft rising whoosh as the overlay comes in, a falling one as it leaves.
tmp a b; 
"${SOX[@]}" -n -r $R -c 1 -b 16 "$a" synth 0.45 pinknoise lowpass 1800 highpass 250 fade q 0.32 0.45 0.12
sweep "$b" 300 620 0.45
mix "$S/transitionFirstPart.wav" -11 "$a" "$b"
tmp a b; 
"${SOX[@]}" -n -r $R -c 1 -b 16 "$a" synth 0.45 pinknoise lowpass 1800 highpass 250 fade q 0.08 0.45 0.34
sweep "$b" 620 300 0.45
mix "$S/transitionSecondPart.wav" -11 "$a" "$b"

# music FILE CHORDS MELODY: 16 s at 120 beats a minute, four chords of a bar twice (each "P P P:ROOT"), a
# soft pad, a bass and a bell melody of one entry a beat ("-" is a rest; the 29th entry is held). Reverb is
# added and its tail folded back onto the start, so the loop has no seam and no click.
music() {
  local file="$1" half ci start chord p root k i len full body tail a
  local -a chords melody parts=()
  IFS='|' read -r -a chords <<< "$2"
  read -r -a melody <<< "$3"
  local beat=0.5 bar=2.0 loop=16
  for half in 0 1; do
    for ci in 0 1 2 3; do
      start="$(awk -v h=$half -v c=$ci -v b=$bar 'BEGIN{print (h*4+c)*b}')"
      chord="${chords[$ci]}"
      for p in ${chord%%:*}; do
        tmp a
        "${SOX[@]}" -n -r $R -c 1 -b 16 "$a" synth $bar sine "$p" fade h 0.35 $bar 0.9 vol 0.35
        parts+=("$(place "$a" "$start")")
      done
      root="${chord##*:}"
      for k in 0 2; do
        tmp a
        bell "$a" "$root" 0.9
        parts+=("$(place "$a" "$(awk -v s="$start" -v k=$k -v b=$beat 'BEGIN{print s+k*b}')")")
      done
    done
  done
  i=0
  for p in "${melody[@]}"; do
    if [[ "$p" != "-" ]]; then
      tmp a
      len=0.9
      ((i == 28)) && len=1.8
      bell "$a" "$p" $len
      parts+=("$(place "$a" "$(awk -v i=$i -v b=$beat 'BEGIN{print i*b}')")")
    fi
    i=$((i + 1))
  done
  tmp full body tail
  "${SOX[@]}" -m "${parts[@]}" -r $R -c 1 -b 32 "$full" lowpass 4000 pad 0 2.5 reverb 40 50 60 channels 1
  "${SOX[@]}" "$full" "$body" trim 0 $loop
  "${SOX[@]}" "$full" "$tail" trim $loop
  "${SOX[@]}" -m -v 0.5 "$body" -v 0.5 "$tail" -r $R -c 1 -b 16 "$file" trim 0 $loop norm -16
}

# Background music: C - G - Am - F and a pentatonic bell melody.
music "$out/Music/background.wav" "$C4 $E4 $G4:$C3|$B3 $D4 $G4:$G2|$A3 $C4 $E4:$A2|$A3 $C4 $F4:$F2" \
  "$E5 $G5 $A5 $G5 $D5 - $G5 $D5 $C5 $E5 $A5 $E5 $A5 - $C6 $A5 $G5 $E5 $C5 $E5 $D5 $G5 $D5 $B4 $C5 $E5 $A5 - $C5 - - -"
# The sticker garden's music: F - C - Dm - G, lighter, a bird-like melody high up.
music "$out/Music/garden.wav" "$A3 $C4 $F4:$F2|$G3 $C4 $E4:$C3|$A3 $D4 $F4:$D3|$G3 $B3 $D4:$G2" \
  "$C6 - $A5 $C6 $G5 - $E5 $G5 $A5 $F5 $D5 $F5 $D5 - $F5 - $C6 $A5 $F5 $A5 $G5 $E5 $C5 $E5 $F5 $A5 $D5 - $F5 - - -"

for f in LevelOrCategorySelect back play jigsawPiecePick jigsawPieceDrop right wrong hint victory goodjob \
         transitionFirstPart transitionSecondPart; do
  [[ -s "$S/$f.wav" ]] || die "did not make $S/$f.wav"
done
for f in background garden; do
  [[ -s "$out/Music/$f.wav" ]] || die "did not make $out/Music/$f.wav"
done
exit 0
