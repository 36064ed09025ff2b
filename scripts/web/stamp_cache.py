"""Stamps the service worker with the build's file list and a hash of their contents."""
import hashlib
import os
import sys

site = sys.argv[1]
files = []
for folder, _, names in os.walk(site):
    for name in names:
        path = os.path.relpath(os.path.join(folder, name), site)
        if path != "sw.js":
            files.append(path.replace(os.sep, "/"))
files.sort()
digest = hashlib.sha256()
for path in files:
    with open(os.path.join(site, path), "rb") as f:
        digest.update(path.encode() + b"\0" + f.read())
listed = ", ".join(["'./'"] + [f"'{p}'" for p in files])
sw_path = os.path.join(site, "sw.js")
with open(sw_path, encoding="utf-8") as f:
    text = f.read()
text = text.replace("@STAMP@", digest.hexdigest()[:16]).replace("@FILES@", listed)
with open(sw_path, "w", encoding="utf-8") as f:
    f.write(text)
