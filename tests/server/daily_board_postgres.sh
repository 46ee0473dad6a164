#!/usr/bin/env bash
# The daily board's end-to-end test on PostgreSQL.
STORE=postgres exec bash "$(dirname "$0")/daily_board.sh" "$@"
