# Makes the bash, zsh and fish completions of kestrune-cli from cli/CliTable.def,
# the table that the parser and --help are made from, and the names --set takes
# from settings/SettingsTable.def.
#   cmake -DTABLE=cli/CliTable.def -DSETTINGS_TABLE=settings/SettingsTable.def
#         -DOUT_DIR=<folder> -P cli/Completions.cmake
cmake_minimum_required(VERSION 3.25)
# The system's words that the table leaves to --help, as a Linux shell has them.
macro(system_words variable)
  string(REPLACE "{device}" "/dev/ttyUSB0" ${variable} "${${variable}}")
  string(REPLACE "{eof}" "Ctrl-D" ${variable} "${${variable}}")
endmacro()
file(STRINGS "${TABLE}" lines ENCODING UTF-8)
set(commands "")
set(file_commands "")
set(all_options "")
foreach(line IN LISTS lines)
  # A flag is an option whose value is "".
  string(REGEX REPLACE "^KESTRUNE_CLI_FLAG\\((\"[^\"]*\", \"[^\"]*\"), "
                       "KESTRUNE_CLI_OPTION(\\1, \"\", " line "${line}")
  if(line MATCHES "^KESTRUNE_CLI_COMMAND\\([A-Za-z]+, \"([^\"]*)\", \"([^\"]*)\", [0-9]+, [0-9]+, QT_TRANSLATE_NOOP\\(\"CliText\", \"([^\"]*)\"\\)\\)")
    set(name "${CMAKE_MATCH_1}")
    set(arguments "${CMAKE_MATCH_2}")
    set(help "${CMAKE_MATCH_3}")
    list(APPEND commands "${name}")
    system_words(help)
    set("help_${name}" "${help}")
    # A command takes files when its arguments, options aside, name one.
    string(REGEX REPLACE "\\[[^]]*\\]" "" arguments "${arguments}")
    if(arguments MATCHES "FILE")
      list(APPEND file_commands "${name}")
    endif()
  elseif(line MATCHES "^KESTRUNE_CLI_OPTION\\(\"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\", [A-Za-z]+, \"([^\"]*)\", QT_TRANSLATE_NOOP\\(\"CliText\", \"([^\"]*)\"\\)\\)")
    set(name "${CMAKE_MATCH_1}")
    list(APPEND all_options "${name}")
    set("short_${name}" "${CMAKE_MATCH_2}")
    set("value_${name}" "${CMAKE_MATCH_3}")
    set(help "${CMAKE_MATCH_5}")
    system_words(help)
    set("help_${name}" "${help}")
    string(REPLACE " " ";" takers "${CMAKE_MATCH_4}")
    foreach(command IN LISTS takers)
      list(APPEND "options_${command}" "${name}")
      if(NOT CMAKE_MATCH_2 STREQUAL "")
        list(APPEND "options_${command}" "${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endif()
endforeach()
if(NOT commands OR NOT all_options)
  message(FATAL_ERROR "no commands or options found in ${TABLE}")
endif()

# The settings' names, then the limits', in the table's order.
file(STRINGS "${SETTINGS_TABLE}" setting_lines ENCODING UTF-8)
set(settings "")
foreach(line IN LISTS setting_lines)
  if(line MATCHES "^KESTRUNE_(SETTING|LIMIT|LIMIT_LINE)\\([A-Za-z]+, \"([^\"]+)\"")
    list(APPEND settings "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT settings)
  message(FATAL_ERROR "no settings found in ${SETTINGS_TABLE}")
endif()
set(set_words "")
foreach(s IN LISTS settings)
  string(APPEND set_words "${s}= ")
endforeach()
set(ports "COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8")
string(REPLACE ";" " " command_words "${commands}")
string(REPLACE ";" "|" command_alternatives "${commands}")
string(REPLACE ";" " " file_command_words "${file_commands}")
# A file command with a word that is no option, or none yet (bash's case).
set(file_word_patterns "")
foreach(command IN LISTS file_commands)
  list(APPEND file_word_patterns "${command}/[!-]*" "${command}/")
endforeach()
string(REPLACE ";" "|" file_word_patterns "${file_word_patterns}")

# Options whose value is a file, a port, a setting, or a number.
set(file_options "")
set(number_options "")
foreach(option IN LISTS all_options)
  set(value "${value_${option}}")
  if(value MATCHES "FILE|DIR")
    list(APPEND file_options "${option}")
    if(NOT short_${option} STREQUAL "")
      list(APPEND file_options "${short_${option}}")
    endif()
  elseif(value MATCHES "^(N|MS)$")
    list(APPEND number_options "${option}")
  endif()
endforeach()
string(REPLACE ";" "|" file_case "${file_options}")
string(REPLACE ";" "|" number_case "${number_options}")

# ---- bash ----
# Each list goes through mapfile, one entry a line, so that a name with blanks
# stays one entry; -o filenames then quotes it on the command line.
set(bash "# bash completion for kestrune-cli, made from its table of commands and options.
_kestrune_cli() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]}
    # bash splits --name=value at the = (COMP_WORDBREAKS): complete the value.
    if [[ \$cur == = ]]; then
        cur=
    elif [[ \$prev == = && COMP_CWORD -ge 2 ]]; then
        prev=\${COMP_WORDS[COMP_CWORD-2]}
    fi
    local command= word
    for word in \"\${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do
        case \$word in
            ${command_alternatives}) command=\$word; break ;;
        esac
    done
    case \$prev in
        --port)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -W \"${ports}\" -- \"\$cur\"; compgen -f -- \"\$cur\")
            return ;;
        --set)
            compopt -o nospace 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -W \"${set_words}\" -- \"\$cur\")
            return ;;
        ${file_case})
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- \"\$cur\")
            return ;;
        ${number_case}) COMPREPLY=(); return ;;
        --help|-h)
            if [[ -z \$command ]]; then
                mapfile -t COMPREPLY < <(compgen -W \"settings ${command_words}\" -- \"\$cur\")
                return
            fi ;;
    esac
    local options
    case \$command in
")
foreach(command IN LISTS commands)
  string(REPLACE ";" " " words "${options_${command}}")
  string(APPEND bash "        ${command}) options=\"${words}\" ;;\n")
endforeach()
string(APPEND bash "        '')
            mapfile -t COMPREPLY < <(compgen -W \"${command_words} --help -h --version -V\" -- \"\$cur\")
            return ;;
    esac
    # Only ${file_command_words} take files; the others, their options alone.
    case \$command/\$cur in
        ${file_word_patterns})
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- \"\$cur\") ;;
        *) mapfile -t COMPREPLY < <(compgen -W \"\$options\" -- \"\$cur\") ;;
    esac
}
complete -F _kestrune_cli kestrune-cli
")
file(WRITE "${OUT_DIR}/kestrune-cli" "${bash}")

# ---- zsh ----
function(zsh_quote text out)
  string(REPLACE "'" "'\\''" text "${text}")
  string(REPLACE "[" "\\[" text "${text}")
  string(REPLACE "]" "\\]" text "${text}")
  string(REPLACE ":" "\\:" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(zsh "#compdef kestrune-cli
# zsh completion for kestrune-cli, made from its table of commands and options.
# A port is COMn or a device's path.
_kestrune-cli-port() {
  _alternative 'ports:COM port:(${ports})' 'devices:device:_files'
}
# NAME= with no blank after it: the value follows in the same word.
_kestrune-cli-setting() {
  compadd -S '' -- ${set_words}
}
_kestrune-cli() {
  local -a commands
  commands=(
")
foreach(command IN LISTS commands)
  zsh_quote("${help_${command}}" help)
  string(APPEND zsh "    '${command}:${help}'\n")
endforeach()
string(APPEND zsh "  )
  local command word
  local -i at
  for (( at = 2; at < CURRENT; ++at )); do
    if (( \${commands[(I)\${words[at]}:*]} )); then command=\${words[at]}; break; fi
  done
  if [[ -z \$command ]]; then
    if [[ \$PREFIX == -* ]]; then
      compadd -- --help -h --version -V
    else
      # --help settings explains the settings.
      (( \${words[(I)(--help|-h)]} )) && commands+=('settings:the seven settings')
      _describe -t commands 'kestrune-cli command' commands
    fi
    return
  fi
  local -a specs
  case \$command in
")
foreach(command IN LISTS commands)
  string(APPEND zsh "    ${command}) specs=(\n")
  foreach(option IN LISTS options_${command})
    if(NOT DEFINED "value_${option}")
      continue()  # a short name, written with its long one
    endif()
    zsh_quote("${help_${option}}" help)
    set(action "")
    set(value "${value_${option}}")
    if(value MATCHES "FILE|DIR")
      set(action ":file:_files")
    elseif(value MATCHES "COMn")
      set(action ":port:_kestrune-cli-port")
    elseif(value MATCHES "NAME")
      set(action ":setting:_kestrune-cli-setting")
    elseif(NOT value STREQUAL "")
      set(action ":${value}: ")
    endif()
    # A long option's value may also follow it after an = in the same word.
    set(long "${option}")
    if(NOT value STREQUAL "")
      set(long "${option}=")
    endif()
    if(short_${option} STREQUAL "")
      string(APPEND zsh "      '${long}[${help}]${action}'\n")
    else()
      string(APPEND zsh "      '(${short_${option}} ${option})'{${short_${option}},${long}}'[${help}]${action}'\n")
    endif()
  endforeach()
  if(command IN_LIST file_commands)
    string(APPEND zsh "      '*:file:_files'\n")
  endif()
  string(APPEND zsh ") ;;\n")
endforeach()
string(APPEND zsh "  esac
  # The options and files after the command, as if it were the program.
  words[at]=()
  (( CURRENT-- ))
  _arguments -s \$specs
}
if [[ \$zsh_eval_context[-1] == loadautofunc ]]; then
  _kestrune-cli \"\$@\"
else
  compdef _kestrune-cli kestrune-cli
fi
")
file(WRITE "${OUT_DIR}/_kestrune-cli" "${zsh}")

# ---- fish ----
function(fish_quote text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(fish "# fish completion for kestrune-cli, made from its table of commands and options.
complete -c kestrune-cli -f
")
foreach(command IN LISTS commands)
  fish_quote("${help_${command}}" help)
  string(APPEND fish "complete -c kestrune-cli -n 'not __fish_seen_subcommand_from ${command_words}' -a ${command} -d '${help}'\n")
endforeach()
foreach(command IN LISTS commands)
  foreach(option IN LISTS options_${command})
    if(NOT DEFINED "value_${option}")
      continue()
    endif()
    fish_quote("${help_${option}}" help)
    string(REGEX REPLACE "^--" "" long "${option}")
    set(line "complete -c kestrune-cli -n '__fish_seen_subcommand_from ${command}' -l ${long}")
    if(NOT short_${option} STREQUAL "")
      string(REGEX REPLACE "^-" "" short "${short_${option}}")
      string(APPEND line " -s ${short}")
    endif()
    set(value "${value_${option}}")
    if(value MATCHES "FILE|DIR")
      string(APPEND line " -r -F")
    elseif(value MATCHES "COMn")
      string(APPEND line " -r -a '${ports}'")
    elseif(value MATCHES "NAME")
      string(APPEND line " -r -a '${set_words}'")
    elseif(NOT value STREQUAL "")
      string(APPEND line " -r")
    endif()
    string(APPEND fish "${line} -d '${help}'\n")
  endforeach()
endforeach()
string(APPEND fish "complete -c kestrune-cli -n '__fish_seen_subcommand_from ${file_command_words}' -F\n")
# --help settings explains the settings.
string(APPEND fish "complete -c kestrune-cli -n 'not __fish_seen_subcommand_from ${command_words}; and __fish_seen_argument -l help -s h' -a settings -d 'the seven settings'\n")
file(WRITE "${OUT_DIR}/kestrune-cli.fish" "${fish}")
