#!/usr/bin/env bash
# Runs each libFuzzer target of the fuzz build (the readers of outside data, and `wiring`, which
# builds levels of randomly wired components) for FUZZ_SECONDS seconds (default 60), one after
# another, seeded from the level data of demo/ and tests/data. `make fuzz` builds and runs it.
#
#   FUZZ_SECONDS=3600 make fuzz          an hour per target
#   FUZZ_TARGETS="scene texture" make fuzz   only these targets
#   FUZZ_ARGS="-jobs=4 -workers=4" make fuzz  extra libFuzzer options
#
# The corpus each target grows is kept in build/fuzz/corpus/<target> and reused by later runs;
# a finding (crash, leak, timeout, out of memory) is written to build/fuzz/findings/<target>/ and
# the run ends with status 1. Replay one with: build/fuzz/fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-"project scene template material texture input_script action_set model data_asset sound save_file wiring"}
out=build/fuzz
bin=$out/fuzz

seeds_of() {
    local sources=(demo tests/data fuzz/seeds)
    case $1 in
        project) find "${sources[@]}" -name '*.json' ! -name '*.*.json' -exec grep -l '"scenes"' {} + ;;
        scene) find "${sources[@]}" -name '*.scene.json' -o -path 'demo/scenes/*.json' ;;
        template) find "${sources[@]}" -name '*.template.json' ;;
        material) find "${sources[@]}" -name '*.material.json' ;;
        texture) find "${sources[@]}" \( -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \
                      -o -iname '*.tga' -o -iname '*.bmp' \) -size -64k ;;
        input_script) find "${sources[@]}" -path '*input*' -name '*.txt' -o -path 'tests/data/app/*.txt' ;;
        action_set) find "${sources[@]}" -name '*.inputactions' ;;
        model) find "${sources[@]}" -name '*.glb' -size -64k ;;
        data_asset) find "${sources[@]}" -name '*.bobbing.json' -o -name '*.footsteps.json' \
                        -o -name '*.mixer.json' -o -name '*.animparams.json' -o -name '*.clip.json' ;;
        sound) find "${sources[@]}" \( -iname '*.wav' -o -iname '*.ogg' \) -size -64k ;;
        save_file) find "${sources[@]}" -name '*.save.json' ;;
        # Its input is no file format (any bytes choose a level); the scenes give it long ones.
        wiring) find "${sources[@]}" -name '*.scene.json' -size -16k ;;
    esac
}

failed=()
for t in $targets; do
    program=$bin/fuzz_$t
    [ -x "$program" ] || { echo "fuzz: no target $program (build with: make fuzz)" >&2; exit 2; }
    seeds=$out/seeds/$t corpus=$out/corpus/$t findings=$out/findings/$t
    rm -rf "$seeds"
    mkdir -p "$seeds" "$corpus" "$findings" "$out/logs"
    while IFS= read -r f; do cp "$f" "$seeds/$(echo "$f" | tr / _)"; done < <(seeds_of "$t")
    if [ "$t" = action_set ]; then
        # The built-in set, without the two lines that embed it in the program.
        sed '1d;$d' game/src/input/PlayerInput.inputactions > "$seeds/PlayerInput.inputactions"
    fi
    log=$out/logs/$t.log
    echo "fuzz_$t: $(ls "$seeds" | wc -l) seeds, $(ls "$corpus" | wc -l) in the corpus, ${seconds}s"
    # shellcheck disable=SC2086
    if SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null \
        ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
            -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_ARGS:-} \
            "$corpus" "$seeds" > "$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -2 | sed 's/^/    /'
    else
        echo "fuzz_$t: FINDING (see $log and $findings/)" >&2
        grep -E '^==[0-9]+==|SUMMARY|runtime error|Test unit written' "$log" | head -8 | sed 's/^/    /' >&2
        failed+=("$t")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no findings"
