#!/bin/sh
# Lets apt fetch source packages: every enabled Debian "deb" entry of this release gets a
# "deb-src" twin with the same options, in the file it sits in. Works on deb822 (.sources) and
# one-line (.list) files, changes nothing when the entries are there already, and leaves other
# vendors' repositories alone (they may publish no sources, which would make apt-get update fail).
set -eu
# APT_ETC lets the change be tried on a copy of /etc/apt.
etc=${APT_ETC:-/etc/apt}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "add-deb-src: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }

# Writes the new text only when it differs, through a temporary file renamed into place.
replace_if_changed() { # file new-content-file
    if cmp -s "$1" "$2"; then rm -f "$2"; return 0; fi
    chmod --reference="$1" "$2" 2>/dev/null || chmod 644 "$2"
    mv "$2" "$1"
    echo "add-deb-src: added deb-src to $1"
}

for file in "$etc"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # One paragraph is one stanza; comments inside it are kept as they are.
    awk -v codename="$codename" '
        BEGIN { RS = "" }
        {
            n = split($0, line, "\n"); types = 0; ours = 1; enabled = 1
            for (i = 1; i <= n; i++) {
                if (line[i] ~ /^Types:/) types = i
                if (line[i] ~ /^Enabled:[ \t]*[Nn][Oo]/) enabled = 0
                if (line[i] ~ /^Suites:/) {
                    m = split(substr(line[i], 8), suite, /[ \t]+/)
                    for (j = 1; j <= m; j++)
                        if (suite[j] != "" && suite[j] !~ ("^" codename "(-updates|-security|-backports|/updates)?$")) ours = 0
                }
                if (line[i] ~ /^URIs:/ && line[i] !~ /debian/) ours = 0
            }
            if (types && enabled && ours && line[types] ~ /[ \t]deb([ \t]|$)/ && line[types] !~ /deb-src/)
                line[types] = line[types] " deb-src"
            text = text (NR > 1 ? "\n\n" : "") line[1]
            for (i = 2; i <= n; i++) text = text "\n" line[i]
        }
        END { print text }' "$file" > "$file.new"
    replace_if_changed "$file" "$file.new"
done

for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
        { lines[NR] = $0 }
        /^[ \t]*deb-src[ \t]/ { src[substr($0, index($0, "deb-src") + 7)] = 1 }
        END {
            for (i = 1; i <= NR; i++) {
                print lines[i]
                if (lines[i] !~ /^[ \t]*deb[ \t]/ || lines[i] !~ /debian/) continue
                rest = substr(lines[i], index(lines[i], "deb") + 3)
                # The suite is the word after the URI, options in brackets come first.
                probe = rest; sub(/^[ \t]*\[[^]]*\]/, "", probe)
                split(probe, word, /[ \t]+/); suite = (word[1] == "" ? word[3] : word[2])
                if (suite !~ ("^" codename "(-updates|-security|-backports|/updates)?$")) continue
                if (!(rest in src)) print "deb-src" rest
            }
        }' "$file" > "$file.new"
    replace_if_changed "$file" "$file.new"
done
