#compdef astar-grid-cli
# SPDX-License-Identifier: MIT
# zsh completion for astar-grid-cli: its commands, each command's options, the
# kinds of gen and the files each place takes (*.map, *.scen, *.png, *.gif).

_astar-grid-cli() {
  local curcontext=$curcontext state line ret=1
  typeset -A opt_args
  local -a help=('(- *)'{-h,--help}'[print the help and exit]')
  local -a point=(
    '--start=[the start cell]:cell (X,Y, 1..56): '
    '--finish=[the finish cell]:cell (X,Y, 1..56): '
  )
  local maps='_files -g "*.map(-.)"'
  local -a search=(
    '--rules=[the step rules]:rules:((astar-grid\:"the window'\''s rules (default)" octile\:"the benchmark sets'\'' rules"))'
    '--algorithm=[the search]:algorithm:((astar-grid\:"the window'\''s search (default)" astar\:"A*, the cheapest route" dijkstra\:"the cheapest route" greedy\:"best-first on the estimate alone" jps\:"jump point search"))'
  )

  _arguments -C \
    '(- *)'{-h,--help}'[print the help and exit]' \
    '(- *)--version[print the version and exit]' \
    '1:command:->command' \
    '*::argument:->argument' && ret=0

  case $state in
    command)
      local -a commands=(
        'find:search a map file and print the lines the window'\''s log would get'
        'render:write the window'\''s picture of a map as PNG, or the search as an animated GIF'
        'gen:write a generated map file'
        'import:write the 56 x 56 window of a benchmark grid map as a map file'
        'batch:search many maps or the scenarios of a benchmark scenario file, a row for each'
      )
      _describe -t commands command commands && ret=0
      ;;
    argument)
      curcontext=${curcontext%:*:*}:astar-grid-cli-$words[1]:
      case $words[1] in
        find)
          _arguments $help $point $search \
            '--grid[the map afterwards, one line per row]' \
            '--cells[every marked cell with its exact G and F]' \
            '--stats[cells opened and expanded, the path cost, the search time]' \
            '--json[everything as one JSON object]' \
            '--trace[the search step by step]' \
            '--exact[with --trace: G and F exact]' \
            "1:map file:$maps" && ret=0
          ;;
        render)
          _arguments $help $point $search \
            '--find[search first and show the searched cells]' \
            '--animate[write an animated GIF of the search]' \
            '--compare=[with --animate: two searches A,B side by side]:searches (A,B): ' \
            '--every=[with --animate: a frame every N expansions]:expansions: ' \
            '--delay=[with --animate: each frame shown for MS milliseconds]:milliseconds: ' \
            '--scale=[N x N pixels a cell, without grid lines]:pixels a cell (1..64): ' \
            '--size=[the picture scaled down to fit PX x PX pixels]:pixels: ' \
            "1:map file:$maps" \
            '2:picture:_files -g "*.(png|gif)(-.)"' && ret=0
          ;;
        gen)
          _arguments $help $point \
            '--seed=[the seed]:seed (a whole number): ' \
            '--density=[0..1: the share of walls, weighted cells or knocked-out walls]:density: ' \
            '1:kind:(empty random weights maze rooms checkerboard)' \
            "2:map file to write:$maps" && ret=0
          ;;
        import)
          _arguments $help \
            '--at=[the window'\''s top-left cell in the benchmark map]:cell (X,Y): ' \
            "1:benchmark map:$maps" \
            "2:map file to write:$maps" && ret=0
          ;;
        batch)
          _arguments $help \
            '--jobs=[threads to run on]:threads: ' \
            '--format=[the rows'\'' format]:format:(csv jsonl)' \
            '--scen=[a benchmark scenario file]:scenario file:_files -g "*.scen(-.)"' \
            "--map=[with --scen: the benchmark map]:benchmark map:$maps" \
            '--at=[with --scen: the window'\''s top-left cell]:cell (X,Y): ' \
            '--rules=[the step rules]:rules:(astar-grid octile)' \
            '--algorithm=[the searches, comma-separated]:searches: ' \
            '--shard=[the K-th of N parts]:part (K/N): ' \
            '--quiet[no progress bar]' \
            "*:map file:$maps" && ret=0
          ;;
      esac
      ;;
  esac
  return ret
}

_astar-grid-cli "$@"
