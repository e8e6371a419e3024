#!/bin/sh
# Installs the Debian packages the build, the game and the tests need (only those missing).
set -e
# A caller that has already installed them (CI) says so once for every script it runs.
[ -n "${QUILLON_DEPS_DONE:-}" ] && exit 0
PACKAGES="cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libharfbuzz-dev libfreetype-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  rapidjson-dev libcurl4-openssl-dev libtinyxml2-dev libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-noto-cjk fonts-tlwg-loma-otf fonts-lohit-deva
  openjdk-17-jdk-headless python3 xvfb xauth
  clang-14 libclang-rt-14-dev clang-format-14"
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
