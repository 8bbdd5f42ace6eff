# Writes the Markdown source of the manual page sorvane.1 from README.md: a name and a
# synopsis, then the README's first paragraph and the README sections that a user of the
# installed program needs, each one heading level up, and the files the program uses.
#   awk -f man_source.awk README.md > sorvane.1.md
BEGIN {
  keep["Using it"] = keep["Printing (F3)"] = keep["Print preview: the virtual 9-pin printer"] = 1
  keep["Pictures in and out: `sorvane convert`"] = keep["The headless runner"] = 1
  keep["When things go wrong"] = keep["Exit status"] = 1
  print "# NAME\n"
  print "sorvane - a keyboard-driven drawing program for one monochrome 640x480 screen\n"
  print "# SYNOPSIS\n"
  print "**sorvane** [**\\--scale** *N*] [**\\--fullscreen**] [**\\--drive** *X*=*DIR*]..." \
        " [**\\--printer** *DEST*]\n"
  print "**sorvane \\--headless \\--keys** *FILE* [**\\--screen** *OUT*] [**\\--text** *OUT*]" \
        " [**\\--log** *OUT*] [*OPTION*]...\n"
  print "**sorvane convert** *IN* *OUT* [*OPTION*]...\n"
  print "**sorvane print** *STREAM* **-o** *OUT* [**\\--paper** *PAPER*] [**\\--dpi** *N*]\n"
  print "**sorvane \\--version** | **\\--help**\n"
  print "# DESCRIPTION\n"
  part = "intro"  # intro: the first paragraph; keep: a chosen section; skip: any other
}
/^## / {
  name = substr($0, 4)
  if (name in keep) {
    part = "keep"
    gsub(/`/, "", name)
    print "\n# " toupper(name)
  } else {
    part = "skip"
  }
  next
}
part == "intro" {
  if (/^On a fresh/) part = "skip"
  else if (!/^# / && $0 != "") print
  next
}
# A table becomes a list of terms, its first column the term and its second the text: a page
# is too narrow for the README's tables.
part == "keep" && /^ *\|/ {
  if (!inTable) {  # the heading row
    inTable = 1
    next
  }
  if (/^ *\|[-|: ]+\|$/) next  # the rule under the heading
  match($0, /^ */)
  indent = substr($0, 1, RLENGTH)
  split($0, cells, / *\| */)
  print indent cells[2] "\n" indent ": " cells[3] "\n"
  next
}
part == "keep" && /^!\[/ {  # pictures stay in the README, named by their text
  match($0, /^!\[[^]]*\]/)
  print "*(In the README: " substr($0, 3, RLENGTH - 3) ".)*"
  next
}
part == "keep" {
  inTable = 0
  sub(/^###/, "##")
  print
}
END {
  print "\n# FILES\n"
  print "*PREFIX*/share/sorvane"
  print ": the data directory, drive C unless mapped otherwise: the font directory SV3," \
        " README.DOC (the user's guide), SETUP.DOC and ORDER.FRM\n"
  print "LPT1.PRN"
  print ": the printer's bytes without **\\--printer**, appended in the current directory\n"
  print "RESCUE.DRW, RESCUE.K"
  print ": the drawing kept in the current directory when the program ends on an error"
}
