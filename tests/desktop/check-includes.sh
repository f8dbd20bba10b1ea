#!/usr/bin/env bash
# scripts/check-includes finds the files of a batched build that compile only thanks to the files
# before them in their batch (a project header or a system header they do not include), and
# passes the same batch once they include what they use.
# Usage: check-includes.sh CHECK-INCLUDES
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; echo "--- output:"; cat out.txt; failures=$((failures + 1)); }

mkdir src
cat > src/Widget.h <<'END'
#pragma once
struct TWidget {
    int Size() const { return 1; }
};
END
printf '#include "Widget.h"\n#include <map>\nint First() { return TWidget().Size() + int(std::map<int, int>().size()); }\n' > src/First.cpp
printf 'int Second() { return TWidget().Size(); }\n' > src/Second.cpp
printf 'int Third() { return int(std::map<int, int>().size()); }\n' > src/Third.cpp
printf '#include "Widget.h"\nint Fourth() { return TWidget().Size(); }\n' > src/Fourth.cpp
cat > CMakeLists.txt <<'END'
cmake_minimum_required(VERSION 3.25)
project(Batches LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(batches STATIC src/First.cpp src/Second.cpp src/Third.cpp src/Fourth.cpp)
END
cmake -S . -B build -G Ninja -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 > out.txt 2>&1 || fail "configure"
cmake --build build > out.txt 2>&1 || fail "the batched build"

"$check" build > out.txt 2>&1 && fail "the hidden missing includes passed"
grep -q 'src/Second.cpp does not compile on its own' out.txt || fail "Second.cpp, lacking Widget.h, not named"
grep -q 'src/Third.cpp does not compile on its own' out.txt || fail "Third.cpp, lacking <map>, not named"
grep -q 'First.cpp\|Fourth.cpp' out.txt && fail "a file that includes what it uses named"

sed -i '1i #include "Widget.h"' src/Second.cpp
sed -i '1i #include <map>' src/Third.cpp
cmake --build build > out.txt 2>&1 || fail "the batched build"
"$check" build > out.txt 2>&1 || fail "the files including what they use failed"

if [ "$failures" -ne 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
