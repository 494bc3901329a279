# Sourced: the CMake options that build a tree the way the Debian package is
# built, in the array package_options. Debian's own compiler and linker flags
# with every hardening option, and the stack-clash and control-flow
# protection that Debian 12's set lacks; installed under /usr. The C flags
# alone are package_c_flags, for a library built into the package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
package_protection="-fstack-clash-protection -fcf-protection"
package_c_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $package_protection"
package_options=(
  -DCMAKE_INSTALL_PREFIX=/usr
  -DCMAKE_C_FLAGS="$package_c_flags"
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $package_protection"
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
)
