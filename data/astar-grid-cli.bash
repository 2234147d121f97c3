# SPDX-License-Identifier: MIT
# bash completion for astar-grid-cli: its commands, each command's options, the
# kinds of gen and the files each place takes (*.map, *.scen, *.png, *.gif).

# The options of each command, and those of them that take a value.
_astar_grid_cli_options() {
    case $1 in
        find) echo "--start --finish --rules --algorithm --grid --cells --stats --json --trace --exact --help" ;;
        render) echo "--find --start --finish --rules --algorithm --scale --animate --compare --every --delay --size --help" ;;
        gen) echo "--seed --density --start --finish --help" ;;
        import) echo "--at --help" ;;
        batch) echo "--jobs --format --scen --map --at --rules --algorithm --shard --quiet --help" ;;
        *) echo "--help --version" ;;
    esac
}
_astar_grid_cli_valued='--start --finish --rules --algorithm --scale --compare --every --delay --size --seed --density --at --jobs --format --scen --map --shard'

_astar_grid_cli() {
    local cur prev words cword
    _init_completion -n = || return

    local commands='find render gen import batch'
    local command='' at=0 i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            at=$i
            break
        fi
    done

    # The value of an option: files where it names one, the formats, else nothing.
    local option=$prev value=$cur
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        value=${cur#*=}
    fi
    if [[ -n $command && ( $cur == --*=* || " $_astar_grid_cli_valued " == *" $prev "* ) ]]; then
        cur=$value
        case $option in
            --format) COMPREPLY=($(compgen -W 'csv jsonl' -- "$cur")) ;;
            --rules) COMPREPLY=($(compgen -W 'astar-grid octile' -- "$cur")) ;;
            --algorithm) COMPREPLY=($(compgen -W 'astar-grid astar dijkstra greedy jps' -- "$cur")) ;;
            --scen) _filedir scen ;;
            --map) _filedir map ;;
        esac
        return
    fi

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_astar_grid_cli_options "$command")" -- "$cur"))
        return
    fi

    # Which of the command's files this word is: the words after the command that
    # are neither options nor their values.
    local n=0
    for ((i = at + 1; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
            [[ ${words[i]} != *=* && " $_astar_grid_cli_valued " == *" ${words[i]} "* ]] && ((i++))
        else
            ((n++))
        fi
    done
    case $command in
        find | batch) _filedir map ;;
        import) _filedir map ;;
        render)
            if ((n == 0)); then
                _filedir map
            elif ((n == 1)); then
                _filedir '@(png|gif)'
            fi
            ;;
        gen)
            if ((n == 0)); then
                COMPREPLY=($(compgen -W 'empty random weights maze rooms checkerboard' -- "$cur"))
            elif ((n == 1)); then
                _filedir map
            fi
            ;;
    esac
} &&
    complete -F _astar_grid_cli astar-grid-cli
