#!/usr/bin/env bash
# The intro clip of the game: frames drawn by intro_frames, a short chime made with sox, put together by
# ffmpeg as VP9 pictures and Opus sound in a WebM file.
#
#   make_intro.sh --frames-tool PATH --emoji FONT --letters BOLD.ttf --tagline REGULAR.ttf --out MEDIA_DIR
#                 [--background RRGGBB] [--palette RRGGBB,...]
#
# Writes MEDIA_DIR/Video/intro.webm (540 x 960, 30 frames a second, 2.5 s, 48 kHz stereo sound) and
# MEDIA_DIR/Video/intro-poster.png (its last frame, 1080 x 1920). The chime follows the pictures: a soft
# low tap at each landing of the owl, a bell for each letter as it pops in (rising), a gentle chord when
# the tagline comes; its peak is at -12 dB, quieter than the spoken words like every other effect.
# The files are written under temporary names and moved into place, so a failed run leaves no half file.
set -euo pipefail

die() { echo "make_intro: $*" >&2; exit 1; }

tool="" emoji="" letters="" tagline="" out="" background="FFD54F" palette=""
while (($#)); do
  case "$1" in
    --frames-tool) tool="${2-}"; shift 2 || die "--frames-tool needs a program" ;;
    --emoji) emoji="${2-}"; shift 2 || die "--emoji needs a font" ;;
    --letters) letters="${2-}"; shift 2 || die "--letters needs a font" ;;
    --tagline) tagline="${2-}"; shift 2 || die "--tagline needs a font" ;;
    --out) out="${2-}"; shift 2 || die "--out needs a folder" ;;
    --background) background="${2-}"; shift 2 || die "--background needs a colour" ;;
    --palette) palette="${2-}"; shift 2 || die "--palette needs colours" ;;
    *) die "unknown argument '$1'" ;;
  esac
done
[[ -n "$tool" && -n "$emoji" && -n "$letters" && -n "$tagline" && -n "$out" ]] ||
  die "usage: --frames-tool PATH --emoji FONT --letters BOLD.ttf --tagline REGULAR.ttf --out MEDIA_DIR"
[[ -x "$tool" ]] || die "the frame drawer $tool is not a program"
command -v sox >/dev/null || die "sox is not installed (Debian package sox)"
command -v ffmpeg >/dev/null || die "ffmpeg is not installed (Debian package ffmpeg)"

FPS=30 LENGTH=2.5 R=48000
work="$(mktemp -d "${TMPDIR:-/tmp}/lexmora-intro.XXXXXX")" || die "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Video" || die "cannot create $out/Video"

args=(--emoji "$emoji" --letters "$letters" --tagline "$tagline" --out "$work/frames" --width 540 --fps $FPS
      --poster "$work/poster.png" --poster-width 1080 --background "$background")
[[ -n "$palette" ]] && args+=(--palette "$palette")
"$tool" "${args[@]}" || die "drawing the frames failed"

# --- The chime ---------------------------------------------------------------------------------------------
SOX=(sox -V1 -R)   # -R: the same noise on every run, so the output is reproducible
n=0
next_file() { n=$((n + 1)); f="$work/n$n.wav"; }  # sets f to the name of a new temporary file
# note FILE FREQ DUR: a soft struck tone (sine and a faint octave), decaying.
note() {
  "${SOX[@]}" -n -r $R -c 2 -b 16 "$1" synth "$3" sine "$2" sine "$(awk -v f="$2" 'BEGIN{print 2*f}')" \
    remix 1v0.85,2v0.15 fade l 0.005 "$3" "$(awk -v d="$3" 'BEGIN{print d-0.005}')"
}
# tap FILE: a short low thump, gliding down.
tap() { "${SOX[@]}" -n -r $R -c 2 -b 16 "$1" synth 0.11 sine 240-150 fade q 0.004 0.11 0.09; }
# A rising pentatonic run for the letters, then a chord.
bells=(523.25 587.33 659.25 783.99 880.00 1046.50 1174.66)
inputs=()
while IFS=$'\t' read -r at kind index; do
  case "$kind" in
    land) next_file; tap "$f"; gain=0.9 ;;
    letter) next_file; note "$f" "${bells[$((index % ${#bells[@]}))]}" 0.5; gain=0.55 ;;
    tagline)
      chord=()
      for freq in 523.25 659.25 783.99; do next_file; note "$f" "$freq" 0.48; chord+=("$f"); done
      next_file
      "${SOX[@]}" -m "${chord[@]}" "$f"
      gain=0.8 ;;
    *) continue ;;
  esac
  inputs+=(-v "$gain" "|sox -V1 $f -p pad $at")
done <"$work/frames/events.tsv"
((${#inputs[@]})) || die "the frame drawer told no events"
# Summed (each input scaled down, so nothing clips), cut to the clip's length, peak at -12 dB, two channels.
"${SOX[@]}" -m "${inputs[@]}" -r $R -c 2 -b 16 "$work/chime.wav" \
  lowpass 7000 pad 0 "$LENGTH" trim 0 "$LENGTH" norm -12 fade t 0 "$LENGTH" 0.08

# --- The clip ----------------------------------------------------------------------------------------------
# VP9 with a constant quality, one key frame; Opus sound. bitexact: the same inputs make the same file.
ffmpeg -nostdin -hide_banner -loglevel error -y \
  -framerate $FPS -i "$work/frames/%04d.png" -i "$work/chime.wav" \
  -map 0:v:0 -map 1:a:0 -t "$LENGTH" \
  -c:v libvpx-vp9 -pix_fmt yuv420p -crf 31 -b:v 0 -deadline good -cpu-used 2 -row-mt 1 -threads 2 -g 150 \
  -c:a libopus -b:a 64k \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  -f webm "$work/intro.webm" || die "ffmpeg could not make the clip"

mv -f "$work/poster.png" "$out/Video/intro-poster.png"
mv -f "$work/intro.webm" "$out/Video/intro.webm"
