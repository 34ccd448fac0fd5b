# Writes the service worker for the site folder: its cache is named by a digest of every file it
# keeps, so a build that changes any of them changes the worker.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES="a;b;..." -P site_version.cmake
set(digests "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 GLIMMER_SITE_VERSION "${digests}")
string(SUBSTRING ${GLIMMER_SITE_VERSION} 0 16 GLIMMER_SITE_VERSION)
set(GLIMMER_SITE_FILES "'./'")
foreach(name IN LISTS FILES)
  string(APPEND GLIMMER_SITE_FILES ", './${name}'")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
