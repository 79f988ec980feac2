# SPDX-License-Identifier: GPL-3.0-or-later
# How many jobs the scripts build and test with: JOBS, else CMake's own
# CMAKE_BUILD_PARALLEL_LEVEL, else every core. Sourced by the scripts;
# exported, so the tests that build something of their own take it too.
JOBS=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
export JOBS
