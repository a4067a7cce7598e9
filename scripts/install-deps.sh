#!/bin/sh
# Installs every Debian 12 package that the build, the program and the tests need.
# Run as root on a fresh machine; safe to run again.
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    ca-certificates cmake g++ make pkg-config \
    qt6-base-dev libgl-dev \
    libsqlite3-dev sqlite3 libcurl4-openssl-dev nlohmann-json3-dev libqrencode-dev \
    libssl-dev libcrypt-dev libcpp-httplib-dev libgtest-dev libgmock-dev libcsv-dev \
    poppler-utils xvfb xauth fonts-dejavu-core fonts-noto-color-emoji
