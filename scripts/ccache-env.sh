# Sourced by the build commands from the repository's root. Compiler cache
# settings that let a second clone on the same machine (as CI makes one)
# reuse what the first one compiled: paths under the clone are hashed as
# relative paths, and the working folder is left out of the hash even where
# debug information names it. The precompiled headers need the cache to
# accept them: their macros cannot be checked by the cache, and they are
# made just before the units that use them.
# The precompiled headers are hundreds of megabytes: without the inode cache
# every unit that uses one hashes it again, which costs seconds per hit; with
# it the hash is taken once per header file.
CCACHE_BASEDIR=$(pwd)
CCACHE_NOHASHDIR=true
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CCACHE_INODECACHE=true
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS CCACHE_INODECACHE
