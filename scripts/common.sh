# Shared by the scripts: where things live, and the Wine settings every
# script uses. Sourced, not run.

LX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LX_BUILD="$LX_ROOT/build"
LX_CACHE="$LX_BUILD/cache"
# The Windows tests' environments side by side (scripts/environment.sh).
LX_TEST_ENVIRONMENTS="$LX_BUILD/test-env"

# 64-bit Wine only; no prompts for the .NET and HTML engines we never use;
# no menu entries and file types of the prefix in the user's desktop (Wine's
# menu builder would make our "printto" handler the desktop's program for
# PDF files, outside the data folder); Wine's own diagnostics off unless the
# caller asks for them, but for the errors of a process's start (its
# modules, its memory, its link to the Wine server): a program that Wine
# could not start says why, where it would otherwise end with a bare
# status and no word.
export WINEARCH=win64
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEDEBUG="${WINEDEBUG:--all,err+module,err+process,err+virtual,err+server}"

# Wine converts command lines, the environment and Unix file names by the
# C library's character set. Where that is plain ASCII (the C locale, or a
# locale the machine lacks, such as LANG=de_DE.UTF-8 with no German locale
# generated) every umlaut of a path comes out as other letters, and a
# dropped "Prüfung.pdf" could not be found: such a machine's scripts and
# Wine processes take the language-neutral UTF-8 locale instead. Judged by
# the character set's name, which the C library never translates.
if [ "$(locale charmap 2>/dev/null)" = ANSI_X3.4-1968 ] && locale -a 2>/dev/null | grep -qix 'c\.utf-\?8'; then
  export LC_ALL=C.UTF-8
fi

lx_log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

# Runs a command as root: directly when we are root, else through sudo.
lx_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The Windows form of a Linux path inside Wine (the Linux root is Z:).
lx_windows_path() {
  printf 'Z:%s' "$1" | tr '/' '\\'
}
