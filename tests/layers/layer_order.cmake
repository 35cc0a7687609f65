# The layer order as CONTRIBUTING.md writes it: indented lines that name
# folders lowest first, "    platform < engine < ...". A folder may include
# and link the folders before it on each line that names it, and nothing else
# outside itself. Included by the layer checks, which read the order from the
# file itself, so adding a folder is a change to that one line.

# aqn_read_layer_order(<file> <folders_var> <chains_var>)
# Every folder named, and the lines as lists joined by ",".
function(aqn_read_layer_order file folders_var chains_var)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "No layer order: ${file} does not exist")
    endif()
    file(STRINGS "${file}" lines REGEX "^    [a-z0-9_]+( < [a-z0-9_]+)+$")
    if(NOT lines)
        message(FATAL_ERROR "No layer order in ${file}: no line like \"    platform < engine\"")
    endif()
    set(folders "")
    set(chains "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(REPLACE " < " "," chain "${line}")
        list(APPEND chains "${chain}")
        string(REPLACE "," ";" members "${chain}")
        list(APPEND folders ${members})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${folders_var} ${folders} PARENT_SCOPE)
    set(${chains_var} ${chains} PARENT_SCOPE)
endfunction()

# aqn_layers_below(<chains> <folder> <out_var>)
# The folders that <folder> may use: those before it on its lines.
function(aqn_layers_below chains folder out_var)
    set(below "")
    foreach(chain IN LISTS chains)
        string(REPLACE "," ";" members "${chain}")
        list(FIND members "${folder}" at)
        if(at GREATER 0)
            math(EXPR last "${at} - 1")
            foreach(i RANGE ${last})
                list(GET members ${i} member)
                list(APPEND below ${member})
            endforeach()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(${out_var} ${below} PARENT_SCOPE)
endfunction()
