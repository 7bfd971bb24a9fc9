#!/bin/sh
# The strip the package's build uses, as Debian's own packaging tools strip:
# the symbols, and the compiler's notes, which nothing reads.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
