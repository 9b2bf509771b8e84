#!/bin/sh
# Makes the manual page of PROGRAM from its own --help and from that of every command its --help
# lists (and theirs), so that the page cannot fall behind the program; EXTRA (roff: exit codes,
# files, see also) is added at the end. The page is UTF-8 and names ASCII stand-ins for its
# Russian letters and signs, so that "man" under the C locale shows it without a warning.
#
# Usage: make-manpage.sh PROGRAM VERSION EXTRA OUTPUT
set -eu
program=$1
version=$2
extra=$3
output=$4
name=$(basename "$program")
# The programs print their help in UTF-8 whatever the locale; awk is told so.
LC_ALL=C.UTF-8
export LC_ALL
date=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)

# The commands a --help text lists under "Команды:".
commands() {
    awk '/^[^ ].*:$/ { listing = ($0 == "Команды:") ; next }
         listing && /^  [^ ]/ { print $1 }'
}

# One --help text as roff, in the order it holds its parts. $1: "page" for the program's own
# text, "command" for a command's; $2: the command line it belongs to ("valta9-cli archive add").
render() {
    awk -v mode="$1" -v line="$2" -v program="$name" '
    function esc(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        if (s ~ /^[.\047]/) s = "\\&" s
        return s
    }
    function item() {
        if (term == "") return
        print ".TP"
        print "\\fB" esc(term) "\\fR"
        if (text != "") print esc(text)
        term = ""; text = ""
    }
    function opening() {
        if (opened) return
        opened = 1
        summary = description
        sub("^" program ": ", "", summary)
        if (mode == "page") {
            short = summary
            # The name line: up to the first colon or full stop.
            if (match(short, /[:.] /)) short = substr(short, 1, RSTART - 1)
            sub(/[.]$/, "", short)
            print ".SH ИМЯ"
            print esc(program) " \\- " esc(short)
            print ".SH ОБЗОР"
            for (i = 1; i <= usages; ++i) {
                u = usage[i]
                sub("^" program " ?", "", u)
                print ".B " esc(program)
                if (u != "") print esc(u)
                if (i < usages) print ".br"
            }
            print ".SH ОПИСАНИЕ"
            print esc(summary)
        } else {
            print ".SS \"" esc(line) "\""
            print esc(summary)
            for (i = 1; i <= usages; ++i) {
                print ".PP"
                print "Использование: \\fB" esc(usage[i]) "\\fR"
            }
        }
    }
    BEGIN {
        capitals["Параметры"] = "ПАРАМЕТРЫ"
        capitals["Аргументы"] = "АРГУМЕНТЫ"
        capitals["Команды"] = "КОМАНДЫ"
    }
    /^Использование: / {
        usage[++usages] = substr($0, length("Использование: ") + 1)
        next
    }
    /^[^ ].*:$/ {
        opening()
        item()
        heading = substr($0, 1, length($0) - 1)
        if (mode == "page") {
            # Headings in capitals, as the other sections (awk may not know Cyrillic case).
            shown = heading in capitals ? capitals[heading] : heading
            print ".SH " esc(shown)
        } else {
            print ".PP"
            print "\\fI" esc(heading) ":\\fR"
        }
        next
    }
    heading == "" && NF > 0 {
        description = description (description == "" ? "" : " ") $0
        next
    }
    heading != "" && /^  [^ ]/ {
        item()
        body = substr($0, 3)
        if (match(body, /  +/)) {
            term = substr(body, 1, RSTART - 1)
            text = substr(body, RSTART + RLENGTH)
        } else {
            term = body
            text = ""
        }
        next
    }
    heading != "" && /^   +[^ ]/ {
        sub(/^ +/, "")
        text = text " " $0
        next
    }
    END {
        opening()
        item()
    }
    '
}

# Every command below the command line $1 ("" at the top, "archive" below it), depth first.
walk() {
    local command
    for command in $("$program" $1 --help | commands); do
        "$program" $1 "$command" --help | render command "$name${1:+ $1} $command"
        walk "${1:+$1 }$command"
    done
}

page=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
{
    printf '.\\" -*- coding: UTF-8 -*-\n'
    printf '.\\" Made from "%s --help" by make-manpage.sh; edit the program, not this page.\n' \
        "$name"
    # ASCII stand-ins for a terminal without Cyrillic (the C locale): used only where the output
    # device has no glyph of its own.
    awk 'BEGIN {
        upper = "A B V G D E Zh Z I J K L M N O P R S T U F Kh Ts Ch Sh Shch \\(dq Y \\(aq E Yu Ya"
        n = split(upper, latin, " ")
        for (i = 1; i <= n; ++i) {
            printf ".fchar \\[u%04X] %s\n", 1039 + i, latin[i]
            printf ".fchar \\[u%04X] %s\n", 1071 + i, tolower(latin[i])
        }
        print ".fchar \\[u0401] Yo"
        print ".fchar \\[u0451] yo"
        print ".fchar \\[u2116] No"
        print ".fchar \\[u00AB] <<"
        print ".fchar \\[u00BB] >>"
        print ".fchar \\[u2014] --"
        print ".fchar \\[u2013] -"
        print ".fchar \\[u2026] ..."
    }'
    printf '.TH %s 1 "%s" "valta9 %s" "Команды пользователя"\n' "$page" "$date" "$version"
    "$program" --help | render page "$name"
    if [ -n "$("$program" --help | commands)" ]; then
        printf '.SH "КОМАНДЫ ПОДРОБНО"\n'
        walk ""
    fi
    cat "$extra"
} >"$output.tmp"
mv "$output.tmp" "$output"
