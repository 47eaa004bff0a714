# The test environment that scripts/test and scripts/run build around the
# Windows program: a virtual display, a private print server, a Wine prefix
# with the "printto" handler. Sourced after common.sh. Every process started
# here is recorded so that lx_stop_environment can stop it by id.

LX_STARTED_PIDS=()
# Where the display log, the print server and its output live; scripts/dev-env
# points it elsewhere so that a developer's environment and a test run can
# exist side by side. Nothing is written outside it but the display's
# socket, which the display removes as it ends.
LX_ENV_DIR="${LX_ENV_DIR:-$LX_BUILD}"

# --- display -----------------------------------------------------------------

# The display is the environment's own before anything uses it: Xvfb itself
# takes the first display number no other server holds (it binds the
# number's socket, which fails where another has bound it, and tries the
# next) and writes the number it took to the file descriptor given with
# -displayfd once it accepts clients. A number picked here and handed to
# Xvfb could be taken by an environment started in the same moment, and
# this one's Xvfb would die while the other's display passed for ours.
lx_start_display() {
  local announced="$LX_ENV_DIR/xvfb.display"
  rm -f "$announced"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$announced" >"$LX_ENV_DIR/xvfb.log" 2>&1 &
  local server=$!
  LX_STARTED_PIDS+=("$server")
  local tries number=""
  for tries in $(seq 1 400); do
    # The number is there once its line is whole.
    if [ "$(wc -l <"$announced" 2>/dev/null)" = 1 ]; then
      number="$(head -n 1 "$announced")"
      break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! "$number" =~ ^[0-9]+$ ]] || ! lx_display_belongs_to "$number" "$server"; then
    echo "the virtual display did not start" >&2
    cat "$LX_ENV_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  lx_give_display_resources
  lx_log "display $DISPLAY"
}

# A virtual display has no resource database, and the X library then reads
# the user's resource files again at every lookup of a default instead of
# once: Wine's X driver looks up two at every font it selects, and each
# lookup asked for the host name and failed to open two files, some 480,000
# system calls in one shard of the grid sweep. An empty resource file of the
# display's own, named by XENVIRONMENT, is a database, read once and kept;
# it sets nothing.
lx_give_display_resources() {
  export XENVIRONMENT="$LX_ENV_DIR/x-resources"
  echo "! The virtual display's resources: none set." >"$XENVIRONMENT"
}

# Whether display `number` is served by the process `pid`: the display's
# listening socket (in the system's list of Unix sockets, by its inode) is
# one of the process's open files. An Xvfb that reports its number makes no
# lock file; the socket is what it holds.
lx_display_belongs_to() {
  local number="$1" pid="$2" inode descriptor
  for inode in $(awk -v named="/tmp/.X11-unix/X$number" '$8 == named || $8 == "@" named { print $7 }' /proc/net/unix); do
    for descriptor in /proc/"$pid"/fd/*; do
      [ "$(readlink "$descriptor" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# --- print server ------------------------------------------------------------

# Whether a print server answers where CUPS_SERVER (or the system's default)
# points. Told by the exit status of a question only a running server
# answers (the list of waiting jobs): lpstat -r says it in words, and in the
# user's language ("Zeitplandienst läuft"), with 0 either way.
lx_print_server_answers() {
  lpstat -o >/dev/null 2>&1
}

# The printers name each output file by its job number, and a new server
# counts from 1: where printed files outlive the server, the new one goes on
# after the highest number among them, so that a later start's job never
# overwrites an earlier start's file. cupsd takes its next job number from
# the job cache it finds in its cache folder.
lx_continue_job_numbers() {
  local cache="$1" output="$2"
  local highest
  # Names are bytes here: a name that is not valid in the user's encoding
  # must not hide its number.
  highest="$(find "$output/pdf" "$output/file" -maxdepth 1 -type f -printf '%f\n' 2>/dev/null |
    LC_ALL=C sed -n -e 's/.*job_\([0-9]\+\)\.pdf$/\1/p' -e 's/^\([0-9]\+\)-.*/\1/p' | sort -n | tail -n 1)"
  [ -n "$highest" ] || return 0
  printf '# Job cache file for CUPS\nNextJobId %d\n' "$((10#$highest + 1))" >"$cache"
}

# A private cupsd with its own configuration, socket, spool, logs and output
# folders, and two printers of backends of our own: "PDF", the default,
# writing every job as a PDF file "<title>-job_<job id>.pdf" into
# $LX_PRINT_OUTPUT/pdf (scripts/cups-pdf-backend), and "Datei", a raw
# printer whose backend writes every job to its own file "<job id>-<title>"
# in $LX_PRINT_OUTPUT/file, so that tests see every job, in order. Job
# history is kept as well. Everything it writes lies in its folder and the
# output folder: no settings of the system's, and no root needed.
# LX_PRINT_OUTPUT_DIR, when set, names an output folder that outlives the
# server (scripts/run keeps a user's printed PDFs there); by default the
# output lies inside the server's folder, which every start clears.
lx_start_print_server() {
  local root="$LX_ENV_DIR/cups"
  local output="${LX_PRINT_OUTPUT_DIR:-$root/output}"
  rm -rf "$root"
  mkdir -p "$LX_ENV_DIR" "$root"/{etc/ppd,spool/tmp,cache,state,log} "$output"/{pdf,file}
  # The server's programs are the system's, plus our printers' backends.
  mkdir -p "$root/serverbin/backend"
  local entry
  for entry in /usr/lib/cups/*; do
    [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$root/serverbin/"
  done
  for entry in /usr/lib/cups/backend/*; do
    ln -s "$entry" "$root/serverbin/backend/"
  done
  # Without rights for others the backends run as the server's own user
  # (a server started as root runs others' programs as "lp", which cannot
  # reach a data folder below /root); their files are the user's.
  install -m 0700 "$LX_ROOT/scripts/cups-file-backend" "$root/serverbin/backend/lumarfile"
  install -m 0700 "$LX_ROOT/scripts/cups-pdf-backend" "$root/serverbin/backend/lumarpdf"
  chmod 0710 "$root/spool"
  lx_continue_job_numbers "$root/cache/job.cache" "$output"
  export LX_PRINT_ROOT="$root"
  export LX_PRINT_OUTPUT="$output"
  export CUPS_SERVER="$root/cups.sock"

  cat >"$root/etc/cupsd.conf" <<CONF
Listen $CUPS_SERVER
LogLevel warn
Browsing Off
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin $root/serverbin
CONF
  cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
  LX_STARTED_PIDS+=("$!")
  # A loaded machine may keep the server from answering for a while.
  local tries
  for tries in $(seq 1 600); do
    [ -S "$CUPS_SERVER" ] && lx_print_server_answers && break
    sleep 0.1
  done
  lx_print_server_answers || { echo "the print server $CUPS_SERVER does not answer" >&2; cat "$root/log/"* >&2; return 1; }

  # "PDF" describes itself by the PDF printer package's PPD, so that Wine
  # learns a PDF printer's papers and trays; its jobs reach our backend as
  # PostScript, which Ghostscript makes a PDF again. "Datei" is a raw queue
  # (CUPS warns that those are deprecated, and makes them): its backend gets
  # the document as it was sent.
  lpadmin -p PDF -E -v "lumarpdf:$output/pdf" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -D "PDF printer" 2>/dev/null || return 1
  lpadmin -p Datei -E -v "lumarfile:$output/file" -D "File printer" 2>/dev/null || return 1
  lpadmin -d PDF || return 1
  lx_log "print server $CUPS_SERVER (printers: $(lpstat -e | tr '\n' ' '))"
}

# --- waiting for the print server's jobs -------------------------------------

# The clock in milliseconds (the shell's own, no process started): the waits
# below count time, not tries, so that a machine that answers slowly does
# not stretch them.
lx_now_ms() {
  local micro="${EPOCHREALTIME/[.,]/}"
  echo $((10#$micro / 1000))
}

# The print server's address as ipptool takes it: CUPS_SERVER's socket (its
# path, percent-encoded, for the host), or its host, or else the local one.
lx_print_server_uri() {
  local server="${CUPS_SERVER:-}"
  case "$server" in
    /*) printf 'ipp://%s/' "${server//\//%2F}" ;;
    "") printf 'ipp://localhost/' ;;
    *) printf 'ipp://%s/' "${server%%/*}" ;;
  esac
}

# Every job the print server keeps, ended ones too, one a line:
# "<state> <printer>-<id> <printer state> <title>", the job's state as IPP
# words it (pending, pending-held, processing, processing-stopped,
# canceled, aborted, completed) and its printer's (idle, processing,
# stopped: taking no jobs, by cupsdisable or because the server stopped it
# after its backend failed), language-neutral; the title may be empty (the
# server forgets the titles of ended jobs, and of some it has stopped).
# Where ipptool (cups-ipp-utils, which the print server's filters bring) is
# missing, the jobs lpstat lists as not ended, each and its printer in the
# state "unknown". Fails when the server has not answered within the given
# seconds (fractions allowed).
lx_print_jobs() {
  local within="$1"
  if ! command -v ipptool >/dev/null 2>&1; then
    local listing
    listing="$(LC_ALL=C timeout -k 0.5 "$within" lpstat -o 2>/dev/null)" || return 1
    awk 'NF { print "unknown", $1, "unknown" }' <<<"$listing"
    return 0
  fi
  # The jobs and the printers' states in one question: a loaded machine
  # answers each question late. A server without printers answers the
  # second one with "not found".
  local listing
  listing="$(LC_ALL=C timeout -k 0.5 "$within" ipptool -tv "$(lx_print_server_uri)" /dev/stdin 2>/dev/null <<'TEST'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-state,job-printer-uri,job-id,job-name
}
{
  OPERATION CUPS-Get-Printers
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR keyword requested-attributes printer-name,printer-state
  STATUS successful-ok
  STATUS client-error-not-found
}
TEST
  )" || return 1
  # The answer's attributes, "<name> (<type>) = <value>" a line, a job's or
  # a printer's apart from the next one's by a separator line; the jobs
  # come first, so they are written once every printer's state is known.
  # (ipptool's table forms leave some titles out.)
  awk '
    function put() {
      if (id != "") { jobs++; line[jobs] = state; job[jobs] = printer "-" id; queue[jobs] = printer; name[jobs] = title }
      if (printer_name != "") printer_state[printer_name] = queue_state
      state = printer = id = title = printer_name = queue_state = ""
    }
    /^ *-- separator --$/ || /^ *[A-Za-z-]+:$/ { put(); next }
    /^ *job-(state|printer-uri|id|name) \([^)]*\) = / || /^ *printer-(name|state) \([^)]*\) = / {
      key = $1
      value = substr($0, index($0, " = ") + 3)
      if (key == "job-state") state = value
      else if (key == "job-printer-uri") { n = split(value, parts, "/"); printer = parts[n] }
      else if (key == "job-id") id = value
      else if (key == "job-name") { gsub(/\\"/, "\"", value); title = value }
      else if (key == "printer-name") printer_name = value
      else queue_state = value
    }
    END {
      put()
      for (i = 1; i <= jobs; i++) {
        known = (queue[i] in printer_state) ? printer_state[queue[i]] : "unknown"
        print line[i], job[i], known, name[i]
      }
    }
  ' <<<"$listing"
}

# The names given, with ", " between.
lx_join_print_jobs() {
  local first="$1"
  shift
  printf '%s' "$first" "${@/#/, }"
}

# "1 print job" or "<n> print jobs".
lx_count_print_jobs() {
  if [ "$1" = 1 ]; then printf '1 print job'; else printf '%s print jobs' "$1"; fi
}

# Waits at most the given seconds, by the clock, until the print server has
# no job left that it will end on its own, so that stopping it loses
# nothing that was handed to it. Says at its start how many jobs it waits
# for. A job that the server has stopped (its filter failed on the
# document: it never ends on its own) or holds is not waited for, and one
# it has aborted is over: each is named once as not printed. A job whose
# printer is stopped is waited for, as its printer may start again. Every
# question to the server is bounded by the time left, so a loaded machine,
# whose server or tools answer late, does not stretch the wait beyond its
# bound (by more than a second). Fails when jobs are left at the end, which
# its last line names as not printed, each with why: its printer is
# stopped, or it did not end within the seconds. Fails too when the server
# never answered.
lx_wait_for_print_jobs() {
  local seconds="$1"
  local started deadline now left jobs state job printer_state title name line count named="" answered=""
  local waiting=() given_up=() left_behind=()
  local -A titles=()
  started="$(lx_now_ms)"
  deadline=$((started + seconds * 1000))
  command -v ipptool >/dev/null 2>&1 ||
    lx_log "ipptool (cups-ipp-utils) is missing: the print server's stopped jobs are waited for as well"
  while :; do
    now="$(lx_now_ms)"
    left=$((deadline - now))
    [ "$left" -gt 0 ] || break
    if jobs="$(lx_print_jobs "$((left / 1000)).$(printf '%03d' $((left % 1000)))")"; then
      waiting=()
      given_up=()
      left_behind=()
      while read -r state job printer_state title; do
        [ -n "$job" ] || continue
        # The server may forget a job's title once it has stopped the job.
        [ -z "$title" ] || titles[$job]="$title"
        title="${titles[$job]:-}"
        name="$job${title:+ ($title)}"
        case "$state" in
          pending | processing | unknown)
            waiting+=("$name")
            if [ "$printer_state" = stopped ]; then
              left_behind+=("$name, whose printer is stopped")
            else
              left_behind+=("$name, which did not end within the $seconds s")
            fi
            ;;
          processing-stopped | pending-held | aborted)
            case " $named " in *" $job "*) continue ;; esac
            named+=" $job"
            case "$state" in
              processing-stopped) given_up+=("not waiting for print job $name: the print server stopped it; not printed") ;;
              pending-held) given_up+=("not waiting for print job $name: the print server holds it; not printed") ;;
              aborted) given_up+=("print job $name was aborted by the print server; not printed") ;;
            esac
            ;;
        esac
      done <<<"$jobs"
      count="${#waiting[@]}"
      if [ -z "$answered" ]; then
        answered=1
        if [ "$count" -gt 0 ]; then
          lx_log "waiting at most $seconds s for $(lx_count_print_jobs "$count"): $(lx_join_print_jobs "${waiting[@]}")"
        else
          lx_log "no print job to wait for"
        fi
      fi
      for line in "${given_up[@]}"; do
        lx_log "$line"
      done
      if [ "$count" -eq 0 ]; then
        [ "$((now - started))" -lt 1000 ] || lx_log "the print jobs ended within $(((now - started) / 1000 + 1)) s"
        return 0
      fi
    fi
    left=$((deadline - $(lx_now_ms)))
    [ "$left" -gt 0 ] || break
    sleep "$(((left < 250 ? left : 250) / 1000)).$(printf '%03d' $(((left < 250 ? left : 250) % 1000)))"
  done
  if [ -z "$answered" ]; then
    lx_log "the print server did not answer within $seconds s; its jobs are not known"
  else
    # Its callers stop the server next: what it still holds is never
    # printed. The titles may hold commas: "; " between the jobs.
    local listed
    listed="$(printf '%s; ' "${left_behind[@]}")"
    lx_log "$(lx_count_print_jobs "${#left_behind[@]}") not printed after $seconds s: ${listed%; }"
  fi
  return 1
}

# --- Wine prefix -------------------------------------------------------------

# The prefix's registry: the "printto" handler for .pdf documents
# (scripts/printto-lp, started through run_unix.exe, hands the document to
# CUPS), and for test displays (first argument "test") unmanaged X11 windows:
# with no window manager there, every hide of a managed window waits for an
# answer that never comes. A person's desktop keeps its window manager.
# Test prefixes also turn off the crash dialog: on a display nobody watches
# it would hold a crashed test program open until the run's time is up,
# where without it the debugger prints the stack and the program ends.
lx_write_prefix_registry() {
  local purpose="${1:-}"
  local handler runner
  handler="$LX_ROOT/scripts/printto-lp"
  # The handler runs through run_unix.exe (tools/, built with the program),
  # which ends with the handler's exit code: "start /unix" ends with 0 before
  # the handler has even begun, so a failed job would pass for printed.
  runner="$(lx_windows_path "$LX_BUILD/windows/bin/run_unix.exe" | sed 's/\\/\\\\/g')"
  local reg
  reg="$(mktemp --suffix=.reg)"
  cat >"$reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\.pdf]
@="Lumar.PdfDocument"

[HKEY_CLASSES_ROOT\\Lumar.PdfDocument\\shell\\printto\\command]
@="\\"$runner\\" \\"$handler\\" \\"%1\\" \\"%2\\" \\"%3\\" \\"%4\\""
REG
  if [ "$purpose" = test ]; then
    cat >>"$reg" <<'REG'

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  fi
  wine regedit /S "$(lx_windows_path "$reg")" || return 1
  rm -f "$reg"
}

# Creates the prefix once and keeps it while its inputs stay the same; the
# stamp records what it was made from.
# Second argument "test" for the prefixes of test runs (see above).
lx_prepare_wine_prefix() {
  export WINEPREFIX="$1"
  local purpose="${2:-}"
  local stamp="$WINEPREFIX/.lx-stamp"
  local inputs
  inputs="$(cat "$LX_ROOT/scripts/environment.sh" "$LX_ROOT/scripts/printto-lp" | sha256sum | cut -c1-16) $LX_ROOT $purpose"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ]; then
    wineserver -p >/dev/null 2>&1 || true
    # The first Wine program of a server starts the prefix's services, which
    # outlive it holding its output: under ctest the first test would then
    # wait for them until its time-out. Start them here, away from any pipe.
    wineboot >"$LX_ENV_DIR/wineboot.log" 2>&1 || { cat "$LX_ENV_DIR/wineboot.log" >&2; return 1; }
    lx_log "wine prefix $WINEPREFIX (kept)"
    return 0
  fi
  lx_log "creating wine prefix $WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >"$LX_ENV_DIR/wineboot.log" 2>&1 || { cat "$LX_ENV_DIR/wineboot.log" >&2; return 1; }
  wineserver -p >/dev/null 2>&1 || true
  lx_write_prefix_registry "$purpose" || return 1
  echo "$inputs" >"$stamp"
}

# --- the printers the prefix knows ------------------------------------------

# Wine's print spooler library (winspool) learns the print server's printers
# into the prefix's registry (HKLM\System\CurrentControlSet\Control\Print\
# Printers) as a process of the prefix loads it, and only in the first such
# process of a wineserver session: that process keeps a named mutex while it
# lives, and every later one takes the key as it stands. The learning also
# removes the printers it learnt before that the server (the one CUPS_SERVER
# names in that process) does not list now: all of them when none answers.
# A program that lists printers therefore sees the server's printers only
# when the session's first user of the library was started with the server
# answering.
#
# Makes sure that the prefix in WINEPREFIX lists every printer of the print
# server that answers here: asks the prefix through the given
# list_printers.exe (tools/); when one is missing, the session's learning
# was done without them, so the session ends and a new one learns them.
# The lister stays while the session lives: as the session's first user of
# the library it keeps the learning done, so that no process started later
# without the print server's address (a file manager from another shell,
# say) learns again and removes the printers.
lx_learn_printers() {
  local lister="$1" expected listing listed missing attempt tries holder
  local listing_file
  listing_file="$(mktemp)"
  # Both lists are sorted by bytes, as comm compares them, whatever the
  # user's language.
  expected="$(lpstat -e 2>/dev/null | LC_ALL=C sort)" || true
  for attempt in 1 2; do
    : >"$listing_file"
    wine "$lister" --stay >"$listing_file" 2>/dev/null &
    holder=$!
    for tries in $(seq 1 1200); do
      grep -q '^end' "$listing_file" && break
      kill -0 "$holder" 2>/dev/null || break
      sleep 0.1
    done
    listing="$(tr -d '\r' <"$listing_file")"
    listed="$(sed -n 's/^printer //p' <<<"$listing" | LC_ALL=C sort)"
    missing="$(LC_ALL=C comm -23 <(echo "$expected") <(echo "$listed") | tr '\n' ' ')"
    if grep -q '^end' <<<"$listing" && [ -z "${missing// /}" ]; then
      rm -f "$listing_file"
      lx_log "the wine prefix lists the printers $(tr '\n' ' ' <<<"$listed")(default:" \
        "$(sed -n 's/^default //p' <<<"$listing"))"
      return 0
    fi
    [ "$attempt" = 1 ] || break
    lx_log "the wine prefix lacks the printers $missing; a new session learns them"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wait "$holder" 2>/dev/null || true
  done
  rm -f "$listing_file"
  echo "The Wine prefix $WINEPREFIX does not list the printers $missing of the print server." >&2
  return 1
}

# --- ending a Wine session without its prefix ---------------------------------

# `wineserver -k` finds the server of a prefix's session through the
# prefix's folder; once the folder is removed (a user who clears the data
# folder while the program runs), it finds nothing, and the server with
# every process of the session stays. What ends them must be known from
# their start instead: a mark in the environment of the session's
# processes, which Wine hands on to every process it starts (the server,
# the services, the desktop and the programs alike), each carrying it from
# its own start.

# Marks every Wine process started from here on (exported, so that only
# the programs started later carry it; the shell and the processes it
# started before do not).
lx_mark_wine_session() {
  export LX_WINE_SESSION_MARK="$(id -u)-$$-${EPOCHREALTIME/[.,]/}"
}

# The processes whose environment holds the given mark, one a line. Read
# by the shell itself: a helper program started here would carry the mark.
lx_marked_processes() {
  local wanted="LX_WINE_SESSION_MARK=$1" environ pid entry
  for environ in /proc/[0-9]*/environ; do
    pid="${environ#/proc/}"
    pid="${pid%/environ}"
    [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] || continue
    # A process that ended meanwhile, or another user's, has nothing to read.
    { while IFS= read -r -d '' entry; do
      if [ "$entry" = "$wanted" ]; then
        echo "$pid"
        break
      fi
    done <"$environ"; } 2>/dev/null
  done
}

# Ends every process that carries the given mark, as `wineserver -k` ends
# a session (at once: the session's programs have nobody to answer them
# any more), and waits until they are gone, 10 s at most. Fails when one
# is left.
lx_end_marked_processes() {
  local mark="$1" pid tries left
  for tries in $(seq 1 100); do
    left="$(lx_marked_processes "$mark")"
    [ -n "$left" ] || return 0
    for pid in $left; do
      kill -KILL "$pid" 2>/dev/null || true
    done
    sleep 0.1
  done
  return 1
}

# --- the environment in a file -------------------------------------------------

# Writes what a shell needs to enter the environment started here (display,
# print server, Wine prefix) to the given file, to be sourced by the one
# that runs a Windows program in it.
lx_write_environment_file() {
  cat >"$1" <<ENV
export DISPLAY=$DISPLAY XENVIRONMENT=$LX_ENV_DIR/x-resources CUPS_SERVER=$CUPS_SERVER WINEPREFIX=$WINEPREFIX
export LX_PRINT_ROOT=$LX_PRINT_ROOT LX_PRINT_OUTPUT=$LX_PRINT_OUTPUT LX_SOURCE_DIR=$LX_ROOT
export WINEARCH=win64 WINEDLLOVERRIDES='$WINEDLLOVERRIDES' WINEDEBUG='$WINEDEBUG'
ENV
}

# --- test environments side by side -------------------------------------------

# The Windows test programs run side by side, each in a test environment of
# its own: a display, a print server and a Wine prefix, so that no program
# sees another's windows, focus or print jobs. Environment <n> lives in
# $LX_TEST_ENVIRONMENTS/<n> (its prefix is kept from run to run) and is
# described by its env.sh. CTest hands each Windows test one environment, a
# resource named "environments" (the file that lx_start_test_environments
# writes lists them), and scripts/wine-exec enters the one it was given.
LX_WINE_PREFIXES=()
LX_PREPARING_PIDS=()

lx_start_test_environments() {
  local count="$1" index
  local LX_ENV_DIR
  for index in $(seq 0 $((count - 1))); do
    LX_ENV_DIR="$LX_TEST_ENVIRONMENTS/$index"
    mkdir -p "$LX_ENV_DIR"
    rm -f "$LX_ENV_DIR/server-pids"
    lx_start_display || return 1
    echo "$DISPLAY" >"$LX_ENV_DIR/display"
    LX_WINE_PREFIXES+=("$LX_ENV_DIR/wine-prefix")
  done
  # The print servers take seconds to set up and a new prefix takes Wine
  # most of a minute to make: all at once, in the background, while the
  # caller does other work until lx_wait_for_test_environments. Each
  # records the print server it started, for lx_stop_environment.
  LX_PREPARING_PIDS=()
  for index in $(seq 0 $((count - 1))); do
    LX_ENV_DIR="$LX_TEST_ENVIRONMENTS/$index"
    (
      DISPLAY="$(cat "$LX_ENV_DIR/display")"
      LX_STARTED_PIDS=()
      trap 'echo "${LX_STARTED_PIDS[*]}" >"$LX_ENV_DIR/server-pids"' EXIT
      lx_start_print_server
      WINEPREFIX="$LX_ENV_DIR/wine-prefix"
      lx_write_environment_file "$LX_ENV_DIR/env.sh"
      lx_prepare_wine_prefix "$WINEPREFIX" test && lx_keep_desktop "$LX_BUILD/windows/bin/desktop_keeper.exe"
    ) >"$LX_ENV_DIR/prepare.log" 2>&1 &
    LX_PREPARING_PIDS+=("$!")
  done
  lx_write_resource_file "$count" >"$LX_TEST_ENVIRONMENTS/resources.json"
}

# Wine closes a session's desktop about a second after its last program
# ends, and the next program starts it again: a test program started while
# the old desktop still closes loses its first window with it (CreateWindow
# fails without an error code), and every test program would pay for the
# desktop's start. The given desktop_keeper.exe (tools/) holds the desktop
# of the prefix in WINEPREFIX open until `wineserver -k` ends the session.
# Its output goes to a file, so that neither it nor the desktop's process
# it starts holds a test's pipe.
lx_keep_desktop() {
  local keeper="$1" said="$LX_ENV_DIR/desktop-keeper.out" holder tries
  if [ ! -f "$keeper" ]; then
    echo "The test environments need $keeper: build the windows preset first." >&2
    return 1
  fi
  : >"$said"
  wine "$keeper" </dev/null >"$said" 2>&1 &
  holder=$!
  for tries in $(seq 1 600); do
    grep -q '^ready' "$said" && return 0
    kill -0 "$holder" 2>/dev/null || break
    sleep 0.1
  done
  echo "The desktop of $WINEPREFIX could not be held open:" >&2
  cat "$said" >&2
  return 1
}

# Waits until every environment is ready; fails, showing why, when one could
# not be made.
lx_wait_for_test_environments() {
  local failed=0 index
  for index in "${!LX_PREPARING_PIDS[@]}"; do
    wait "${LX_PREPARING_PIDS[$index]}" && continue
    failed=1
    cat "$LX_TEST_ENVIRONMENTS/$index/prepare.log" >&2
  done
  LX_PREPARING_PIDS=()
  return "$failed"
}

# CTest's resource file: the given number of environments, one test each.
lx_write_resource_file() {
  local count="$1" index separator=""
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"environments": ['
  for index in $(seq 0 $((count - 1))); do
    printf '%s{"id": "%s", "slots": 1}' "$separator" "$index"
    separator=", "
  done
  printf ']}]}\n'
}

# --- teardown ----------------------------------------------------------------

lx_stop_environment() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
  fi
  # A prefix still being made is waited for, so that its server, which the
  # making starts, is there to be stopped.
  local prefix pid
  for pid in "${LX_PREPARING_PIDS[@]}"; do
    wait "$pid" >/dev/null 2>&1 || true
  done
  LX_PREPARING_PIDS=()
  for prefix in "${LX_WINE_PREFIXES[@]}"; do
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    # The print server that the environment's preparation started.
    local servers="$(dirname "$prefix")/server-pids"
    if [ -f "$servers" ]; then
      LX_STARTED_PIDS+=($(cat "$servers"))
      rm -f "$servers"
    fi
  done
  LX_WINE_PREFIXES=()
  for pid in "${LX_STARTED_PIDS[@]}"; do
    kill "$pid" >/dev/null 2>&1 || true
  done
  for pid in "${LX_STARTED_PIDS[@]}"; do
    wait "$pid" >/dev/null 2>&1 || true
  done
  LX_STARTED_PIDS=()
}
