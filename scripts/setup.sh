#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: scripts/setup.sh [play|test]
set -euo pipefail

packages=(
	cmake g++ make pkg-config
	libsdl2-dev libstb-dev libfreetype-dev xfonts-base
	# game-glfw3: GLFW 3, the glad generator, ALSA, OpenGL and Mesa's drivers.
	libglfw3-dev python3-glad libasound2-dev libgl-dev libgl1-mesa-dri libglx-mesa0
)
if [ "${1:-play}" = test ]; then
	packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils imagemagick xdotool)
	# The fuzz targets: clang 14 with its libFuzzer and sanitizer runtimes.
	packages+=(clang-14 libclang-rt-14-dev)
	# The format check of the C and C++ sources.
	packages+=(clang-format-14 git)
fi

missing=()
for package in "${packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
		missing+=("$package")
	fi
done

if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing: ${missing[*]}"
	sudo=""
	if [ "$(id -u)" -ne 0 ]; then
		sudo="sudo"
	fi
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
