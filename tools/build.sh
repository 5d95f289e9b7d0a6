# Shared by ./check and ./play, which source it from the repository's root.

# Installs those packages of packages.txt that are missing.
install_packages() {
    local wanted missing sudo=()
    wanted=$(sed -e 's/#.*//' -e '/^\s*$/d' packages.txt | sort)
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system: see packages.txt for what must be installed." >&2
        return
    fi
    missing=$(comm -23 <(echo "$wanted") <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' |
        sed -n 's/^installed //p' | sort -u) | xargs)
    [[ -n $missing ]] || return 0

    if ((EUID == 0)); then
        echo "Installing missing packages: $missing"
    else
        echo "Installing missing packages with sudo: $missing"
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    # shellcheck disable=SC2086 # one word per package
    # Without a terminal of its own, dpkg leaves out its running percentages.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        -o Dpkg::Use-Pty=0 $missing
}

# build PRESET [TARGET...]: configures the preset if it never was or the presets changed since, and builds it.
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja && build/$preset/CMakeCache.txt -nt CMakePresets.json ]] ||
        cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" ${1:+--target "$@"}
}
