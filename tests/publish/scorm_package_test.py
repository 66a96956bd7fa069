"""The SCORM 1.2 package as an LMS unpacks it: read with Python's zipfile,
its manifest checked with xmllint (well-formed, the elements an LMS looks
for, every file listed and every listed file present) and its page's
scripts allowed by the page's own content security policy, the LMS bridge
only in the package's page.

scorm_package_test.py QUORVEL_PUBLISH SAMPLE_SETS_PY WORK_DIR [--schema]
  --schema: also validates the manifest against ADL's SCORM 1.2 schemas,
  taken from the sample packages inside the Moodle tree that
  QUORVEL_MOODLE_TREE names (skipped, status 77, without it).
"""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import zipfile
from xml.etree import ElementTree

import cli_support
from cli_support import expect, path

publish, sample_sets, work = sys.argv[1:4]
schema = "--schema" in sys.argv[4:]
cli_support.WORK = work
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

CP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"


def element_checks(manifest):
    """What an LMS reads of the manifest, by Python's own XML reader."""
    root = ElementTree.parse(manifest).getroot()
    cp = {"cp": CP, "adlcp": ADLCP}
    organizations = root.find("cp:organizations", cp)
    orgs = organizations.findall("cp:organization", cp)
    resources = root.findall("cp:resources/cp:resource", cp)
    item = orgs[0].find("cp:item", cp) if orgs else None
    return {
        "schema": root.findtext("cp:metadata/cp:schema", namespaces=cp),
        "version": root.findtext("cp:metadata/cp:schemaversion", namespaces=cp),
        "organizations": len(orgs),
        "default is the organisation": bool(orgs) and organizations.get("default") == orgs[0].get("identifier"),
        "organisation title": orgs[0].findtext("cp:title", namespaces=cp) if orgs else None,
        "item title": item.findtext("cp:title", namespaces=cp) if item is not None else None,
        "resources": len(resources),
        "item is the resource": item is not None and bool(resources) and item.get("identifierref") == resources[0].get("identifier"),
        "scorm type": resources[0].get(f"{{{ADLCP}}}scormtype") if resources else None,
        "type": resources[0].get("type") if resources else None,
        "href": resources[0].get("href") if resources else None,
        "files": [f.get("href") for r in resources for f in r.findall("cp:file", cp)],
    }


def write_set(name, title, lines):
    data = "\r\n".join([title] + lines) + "\r\n"
    return cli_support.write(name, data.encode("cp932"))


def package(set_path, name, *options):
    out = path(name + ".zip")
    result = subprocess.run([publish, "scorm", set_path, "-o", out, *options], capture_output=True)
    expect(result.returncode == 0, f"scorm {name} exit status", result)
    folder = path(name)
    with zipfile.ZipFile(out) as archive:
        expect(archive.testzip() is None, f"{name}: a damaged member")
        names = archive.namelist()
        archive.extractall(folder)
    return folder, names


ordinary = path("ordinary.qvl")
made = subprocess.run(["python3", sample_sets, "ordinary", ordinary, path("ordinary.json")])
expect(made.returncode == 0, "sample_sets.py ordinary")
long_title = "英語の並べ替え 二学期 期末テスト対策 & <復習> " * 12
special = write_set("special.qvl", long_title.strip(), [
    "私は毎朝学校へ行きます。", "I go to school every morning.", "go ", "every morning ", "to school ",
    "", "", "", "", ".", "I "])

manifests = []
for name, set_path, title in [("ordinary", ordinary, "英語の並べ替え 小テスト"),
                              ("special", special, long_title.strip()[:200])]:
    folder, names = package(set_path, name)
    manifest = os.path.join(folder, "imsmanifest.xml")
    manifests.append(manifest)
    expect(names[0] == "imsmanifest.xml", f"{name}: manifest first, got {names}")
    lint = subprocess.run(["xmllint", "--noout", manifest], capture_output=True)
    expect(lint.returncode == 0, f"{name}: manifest well-formed: {lint.stderr.decode()}")
    got = element_checks(manifest)
    want = {"schema": "ADL SCORM", "version": "1.2", "organizations": 1, "default is the organisation": True,
            "organisation title": title, "item title": title, "resources": 1, "item is the resource": True,
            "scorm type": "sco", "type": "webcontent", "href": "index.html",
            "files": sorted(set(names) - {"imsmanifest.xml"})}
    for key in want:
        expect(got[key] == want[key], f"{name}: {key}: got {got[key]!r}, expected {want[key]!r}")

    page = open(os.path.join(folder, "index.html"), encoding="utf-8").read()
    expect(f"<title>{title[:20]}" in page.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">"),
           f"{name}: the page's title")
    policy = re.search(r'Content-Security-Policy" content="([^"]*)"', page).group(1)
    allowed = set(re.findall(r"'sha256-([^']+)'", re.search(r"script-src ([^;]*)", policy).group(1)))
    scripts = re.findall(r"<script>(.*?)</script>", page, re.S)
    hashes = {base64.b64encode(hashlib.sha256(s.encode()).digest()).decode() for s in scripts}
    expect(len(scripts) == 2 and hashes == allowed, f"{name}: scripts {len(scripts)}, allowed {allowed}, have {hashes}")
    expect(sum("LMSInitialize" in s for s in scripts) == 1, f"{name}: the bridge once on the page")

# The plain page has no bridge.
plain = subprocess.run([publish, "page", ordinary, "-o", path("plain.html")], capture_output=True)
expect(plain.returncode == 0 and b"LMSInitialize" not in cli_support.read("plain.html"),
       "the practice page alone has no LMS bridge", plain)
# The page's options reach the package's page.
folder, _ = package(ordinary, "options", "--no-answer", "--no-hints", "--shuffle")
options_page = open(os.path.join(folder, "index.html"), encoding="utf-8").read()
expect('"noAnswer":true,"noHints":true,"shuffle":true' in options_page, "the page's options in the package")

if schema:
    tree = os.environ.get("QUORVEL_MOODLE_TREE", "")
    samples = os.path.join(tree, "mod", "scorm", "tests", "packages", "singlesco_scorm12.zip")
    if not tree or not os.path.isfile(samples):
        print("SKIP: set QUORVEL_MOODLE_TREE to a Moodle tree: its SCORM 1.2 sample package holds ADL's schemas")
        sys.exit(77)
    schemas = path("schemas")
    with zipfile.ZipFile(samples) as archive:
        for member in archive.namelist():
            if member.endswith(".xsd"):
                archive.extract(member, schemas)
    # The content packaging schema leaves the ADL extension's attributes to
    # a strict wildcard, so both are imported into one schema to check by.
    cli_support.write("schemas/both.xsd", (
        '<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:check">\n'
        f' <xsd:import namespace="{CP}" schemaLocation="imscp_rootv1p1p2.xsd"/>\n'
        f' <xsd:import namespace="{ADLCP}" schemaLocation="adlcp_rootv1p2.xsd"/>\n'
        '</xsd:schema>\n').encode())

    def validates(xml_path):
        return subprocess.run(["xmllint", "--noout", "--schema", path("schemas", "both.xsd"), xml_path],
                              capture_output=True)

    for manifest in manifests:
        result = validates(manifest)
        expect(result.returncode == 0, f"{manifest} against the SCORM 1.2 schemas: {result.stderr.decode()[-600:]}")
    # The check bites: a manifest the schemas refuse is refused.
    text = open(manifests[0], encoding="utf-8").read()
    for what, broken in [("a scorm type of none", text.replace('scormtype="sco"', 'scormtype="lesson"')),
                         ("a title over 200 characters", text.replace("<title>", "<title>" + "あ" * 200, 1))]:
        cli_support.write("broken.xml", broken.encode())
        expect(validates(path("broken.xml")).returncode != 0, f"the schemas refuse {what}")

for failure in cli_support.failures:
    print("FAIL:", failure.splitlines()[0])
sys.exit(1 if cli_support.failures else 0)
