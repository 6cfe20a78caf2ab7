// SPDX-License-Identifier: MIT
// A world's asteroid resources on the GL side, and the asteroids' drawing.
//
// Drawing is batched: Render only culls and records which sphere goes where,
// and RenderEnd draws the lot. On a software rasteriser one draw per asteroid
// (matrix push, translate, list call, pop) costs a third more than the
// triangles themselves, and copying every sphere into one array each frame
// costs an eighth of the frame. So each asteroid gets its own copy of its
// spheres in static vertex buffers, made the first time it is drawn, placed
// where it sits within its block of the field; since the field repeats block
// by block, a frame only sends, per block in view, one translation and the
// ranges of the asteroids it shows, with one glMultiDrawElements. An
// asteroid drawn anywhere else (a position off its lattice site) is drawn on
// its own from the shared spheres in the same buffers. Without buffer
// objects the batch is copied into client arrays and drawn in one call.
// Room for the copies is made once, for more asteroids than one view ever
// holds but not for the whole field, which a long race shows nearly all of:
// growing it buffer by buffer left each old buffer's memory behind in the
// heap, and a race's resident size climbed by a third. When a frame runs
// out of room (and all it drew would fit), the next frame starts the copies
// over in the same buffers, made again as their asteroids show.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "gfx/ImageTexture.h"
#include "math/util.h"
#include "sys/AssetFiles.h"
#include "roids/Roid.h"
#include "roids/RoidMesh.h"
#include "roids/RoidResources.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Universe.h"

namespace {

const float kBlock = static_cast<float>(Universe::kBlockSize);
// Room for this many asteroids' copies (15 MB at the default detail, 21 MB
// at the finest the menu offers): the most a view holds in the menu's
// densest field is some 2,400, deep in it, when every asteroid in view is
// drawn. Any beyond are drawn one by one from the shared spheres.
const int kHomeRoom = 2560;

struct Placed {
    int size, level;
    TQ3Vector3D pos;
};

// A run of indices in the index buffer.
struct IndexRange {
    size_t first; // in indices
    GLsizei count;
    const GLvoid* Offset() const { return reinterpret_cast<const GLvoid*>(first * sizeof(GLuint)); }
};

// One asteroid's sphere drawn from its own copy, with the block it is in;
// the range is found once the copies of the frame's newcomers exist.
struct HomeDraw {
    int block[3];
    Roid* proid;
    int level;
    IndexRange range;
};

struct StaticBuffers {
    bool fAllowed = true;
    bool fExist = false;
    unsigned generation = 0; // changes whenever the buffers are made anew
    GLuint vertexBuffer = 0, indexBuffer = 0;
    IndexRange shared[Roid::kSizeCount][Roid::kLevelCount]; // spheres at the origin
    // The asteroids' own copies follow the shared spheres: each is one size
    // class at all three levels, the same number of vertices and indices
    // whatever the size. The indices are kept level by level, copy after
    // copy, so that asteroids whose copies were made one after the other
    // (a block's newcomers at one level) make one range while they show at
    // that level.
    size_t firstHomeVertex = 0;
    size_t homeVertices = 0;
    size_t levelFirstIndex[Roid::kLevelCount] = {}; // where each level's copies start
    GLsizei levelIndices[Roid::kLevelCount] = {};   // a copy's indices at each level
    int cHomes = 0, cHomesMade = 0;
    // Of the frame so far: asteroids drawn at their sites, and those among
    // them refused a copy for want of room.
    int cHomeDemand = 0, cHomesRefused = 0;
};

bool ContextHasBufferObjects()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 1 || (major == 1 && minor >= 5);
}

void AppendVertices(const RoidMesh& mesh, const TQ3Vector3D& offset, std::vector<RoidVertex>* pvertices)
{
    for (RoidVertex v : mesh.vertices) {
        v.x += offset.x;
        v.y += offset.y;
        v.z += offset.z;
        pvertices->push_back(v);
    }
}

void AppendIndices(const RoidMesh& mesh, size_t base, std::vector<GLuint>* pindices)
{
    for (unsigned int index : mesh.indices)
        pindices->push_back(static_cast<GLuint>(base + index));
}

// Appends a mesh moved by offset, its indices counted from base.
void AppendMesh(const RoidMesh& mesh, const TQ3Vector3D& offset, size_t base, std::vector<RoidVertex>* pvertices,
                std::vector<GLuint>* pindices)
{
    AppendVertices(mesh, offset, pvertices);
    AppendIndices(mesh, base, pindices);
}

void DeleteBuffers(StaticBuffers* pbuffers)
{
    if (!pbuffers->fExist)
        return;
    glDeleteBuffers(1, &pbuffers->vertexBuffer);
    glDeleteBuffers(1, &pbuffers->indexBuffer);
    pbuffers->vertexBuffer = pbuffers->indexBuffer = 0;
    pbuffers->fExist = false;
}

} // namespace

// Kept from frame to frame so that a frame allocates nothing.
struct RoidBatch {
    StaticBuffers buffers;
    std::vector<Placed> placed; // the client-array batch, or asteroids off their sites
    std::vector<HomeDraw> homeDraws;
    std::vector<HomeDraw> newHomes; // asteroids first drawn this frame, each once
    std::vector<GLsizei> drawCounts;
    std::vector<const GLvoid*> drawOffsets;
    std::vector<RoidVertex> vertices;
    std::vector<unsigned int> indices;
};

namespace {
// Hands what was drawn so far to the rasteriser, unless this frame has had
// its share of hand-overs.
void HandOver(RoidHandOvers* phandOvers)
{
    if (phandOvers->Take())
        glFlush();
}
} // namespace

RoidBatch& RoidResources::Batch()
{
    if (m_pbatch == nullptr) {
        m_pbatch = new RoidBatch;
        m_dropBatch = [](RoidResources& resources, bool fFree) { resources.ReleaseBatch(fFree); };
    }
    return *m_pbatch;
}

void RoidResources::ReleaseBatch(bool fFree)
{
    if (m_fGotGLResources) {
        glDeleteTextures(1, &m_texture);
        for (auto& row : m_ahroid)
            for (GLuint& list : row) {
                glDeleteLists(list, 1);
                list = 0;
            }
        m_texture = 0;
        DeleteBuffers(&m_pbatch->buffers);
        m_fGotGLResources = false;
    }
    m_pbatch->placed.clear();
    m_pbatch->homeDraws.clear();
    m_pbatch->newHomes.clear();
    if (fFree) {
        delete m_pbatch;
        m_pbatch = nullptr;
    }
}

void RoidResources::CreateGLResources()
{
    if (!m_fGotSettings)
        Roid::ReadSettings(*this);
    if (m_fGotGLResources)
        return;
    m_fGotGLResources = true;
    // A missing image leaves an empty texture bound; the loader logs it.
    LoadImageTexture(&m_texture, Asset::kRoidImage.szName);
    Roid::CreatePrerender(*this, m_smoothness, m_ahroid);
    if (Batch().buffers.fAllowed && ContextHasBufferObjects())
        CreateBuffers();
}

// The shared spheres, then room for a copy per live asteroid; the copies are
// filled in as the asteroids are first drawn.
void RoidResources::CreateBuffers()
{
    StaticBuffers& b = Batch().buffers;
    std::vector<RoidVertex> vertices;
    std::vector<GLuint> indices;
    const TQ3Vector3D origin{0, 0, 0};
    for (int size = 0; size < kSizeCount; ++size)
        for (int level = 0; level < kLevelCount; ++level) {
            const RoidMesh& mesh = m_amesh[size][level];
            b.shared[size][level] = {indices.size(), static_cast<GLsizei>(mesh.indices.size())};
            AppendMesh(mesh, origin, vertices.size(), &vertices, &indices);
        }
    b.cHomes = std::min(std::max(0, m_cLive), kHomeRoom);
    b.cHomeDemand = b.cHomesRefused = 0;
    b.firstHomeVertex = vertices.size();
    b.homeVertices = 0;
    size_t cIndices = indices.size();
    for (int level = 0; level < kLevelCount; ++level) {
        const RoidMesh& mesh = m_amesh[0][level];
        b.homeVertices += mesh.vertices.size();
        b.levelFirstIndex[level] = cIndices;
        b.levelIndices[level] = static_cast<GLsizei>(mesh.indices.size());
        cIndices += b.cHomes * mesh.indices.size();
    }
    b.cHomesMade = 0;
    ++b.generation;

    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    b.fExist = true;
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, (b.firstHomeVertex + b.cHomes * b.homeVertices) * sizeof(RoidVertex), nullptr,
                 GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertices.size() * sizeof(RoidVertex), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, cIndices * sizeof(GLuint), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indices.size() * sizeof(GLuint), indices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void RoidResources::AllowBufferObjects(bool fAllow) { Batch().buffers.fAllowed = fAllow; }

bool RoidResources::DrawsFromBufferObjects() const { return m_pbatch != nullptr && m_pbatch->buffers.fExist; }

void Roid::CreatePrerender(const RoidResources& resources, int smoothness, GLuint lists[][kLevelCount])
{
    for (int i = 0; i < kSizeCount; ++i)
        for (int level = 0; level < kLevelCount; ++level)
            lists[i][level] = glGenLists(1);

    GLUquadric* quadric = gluNewQuadric();
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    for (int i = 0; i < kSizeCount; ++i) {
        const double radius = resources.RadiusOfSize(i);
        for (int level = 0; level < kLevelCount; ++level) {
            const int detail = RoidResources::DetailOfLevel(smoothness, level);
            glNewList(lists[i][level], GL_COMPILE);
            gluSphere(quadric, radius, detail, detail);
            glEndList();
        }
    }
    gluDeleteQuadric(quadric);
}

void Roid::RenderStart(RoidResources& resources)
{
    resources.CreateGLResources();
    RoidBatch& batch = resources.Batch();
    resources.m_handOvers.StartFrame();
    StaticBuffers& b = batch.buffers;
    // Out of room: the copies start over, made again for the asteroids the
    // frames from here on show, when the last frame's all fit; a view that
    // holds more draws the rest from the shared spheres.
    if (b.fExist && b.cHomesRefused > 0 && b.cHomeDemand < b.cHomes) {
        ++b.generation;
        b.cHomesMade = 0;
    }
    b.cHomeDemand = b.cHomesRefused = 0;
    const GLfloat specular[] = {0.8f, 0.6f, 0.6f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resources.m_texture);
    batch.placed.clear();
    batch.homeDraws.clear();
    // A batch left without its RenderEnd made no copies for its newcomers.
    for (const HomeDraw& newcomer : batch.newHomes)
        newcomer.proid->m_homeGeneration = 0;
    batch.newHomes.clear();
}

bool Roid::Render(const TQ3Vector3D& pos, const Frustum& frustum)
{
    MoveTo(pos);
    if (!frustum.IsPointInside(m_pos))
        return false;
    const int level = m_presources->LevelOfDetail(DistSquared(frustum.m_apt[Frustum::kEye], m_pos));
    RoidBatch& batch = m_presources->Batch();
    if (!batch.buffers.fExist || !RecordHomeDraw(m_pos, level))
        batch.placed.push_back({m_iSize, level, m_pos});
    return true;
}

// Records a draw from this asteroid's own copy, the copy to be made at the
// end of the frame if it has none; false when pos is not where the copy sits
// within its block (or no room is left), so that the caller draws it on its
// own.
bool Roid::RecordHomeDraw(const TQ3Vector3D& pos, int level)
{
    RoidBatch& batch = m_presources->Batch();
    StaticBuffers& b = batch.buffers;
    const float blockCorner[3] = {kBlock * std::floor(pos.x / kBlock), kBlock * std::floor(pos.y / kBlock),
                                  kBlock * std::floor(pos.z / kBlock)};
    const TQ3Vector3D offset{pos.x - blockCorner[0], pos.y - blockCorner[1], pos.z - blockCorner[2]};
    HomeDraw draw;
    for (int axis = 0; axis < 3; ++axis)
        draw.block[axis] = static_cast<int>(blockCorner[axis]);
    draw.proid = this;
    draw.level = level;
    ++b.cHomeDemand;
    if (m_homeGeneration != b.generation) {
        if (b.cHomesMade + static_cast<int>(batch.newHomes.size()) >= b.cHomes) {
            ++b.cHomesRefused;
            return false;
        }
        m_homeGeneration = b.generation;
        m_iHome = -1;
        m_homeSize = m_iSize;
        m_homeOffset = offset;
        batch.newHomes.push_back(draw);
    } else if (m_homeSize != m_iSize || offset.x != m_homeOffset.x || offset.y != m_homeOffset.y ||
               offset.z != m_homeOffset.z) {
        return false;
    }
    batch.homeDraws.push_back(draw);
    return true;
}

// Copies the frame's newcomers into the buffers, numbered block by block and
// level by level, so that the asteroids one block shows at one level make a
// single range from then on; then finds every draw's range.
void Roid::MakeNewHomes(RoidResources& resources)
{
    RoidBatch& batch = resources.Batch();
    StaticBuffers& b = batch.buffers;
    std::vector<HomeDraw>& newHomes = batch.newHomes;
    std::stable_sort(newHomes.begin(), newHomes.end(), [](const HomeDraw& p, const HomeDraw& q) {
        if (!std::equal(p.block, p.block + 3, q.block))
            return std::lexicographical_compare(p.block, p.block + 3, q.block, q.block + 3);
        return p.level < q.level;
    });
    if (!newHomes.empty()) {
        const int firstHome = b.cHomesMade;
        std::vector<RoidVertex>& vertices = batch.vertices;
        std::vector<GLuint>& indices = batch.indices;
        vertices.clear();
        for (const HomeDraw& newcomer : newHomes) {
            Roid* proid = newcomer.proid;
            proid->m_iHome = b.cHomesMade++;
            for (const RoidMesh& mesh : resources.m_amesh[proid->m_homeSize])
                AppendVertices(mesh, proid->m_homeOffset, &vertices);
        }
        glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, (b.firstHomeVertex + firstHome * b.homeVertices) * sizeof(RoidVertex),
                        vertices.size() * sizeof(RoidVertex), vertices.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
        for (int level = 0; level < kLevelCount; ++level) {
            indices.clear();
            for (const HomeDraw& newcomer : newHomes) {
                const Roid* proid = newcomer.proid;
                size_t base = b.firstHomeVertex + proid->m_iHome * b.homeVertices;
                for (int l = 0; l < level; ++l)
                    base += resources.m_amesh[proid->m_homeSize][l].vertices.size();
                AppendIndices(resources.m_amesh[proid->m_homeSize][level], base, &indices);
            }
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                            (b.levelFirstIndex[level] + firstHome * b.levelIndices[level]) * sizeof(GLuint),
                            indices.size() * sizeof(GLuint), indices.data());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        newHomes.clear();
    }
    for (HomeDraw& draw : batch.homeDraws)
        draw.range = {b.levelFirstIndex[draw.level] + draw.proid->m_iHome * b.levelIndices[draw.level],
                      b.levelIndices[draw.level]};
}

namespace {

// Every sphere of the batch moved to its place in client arrays, one draw
// per part.
void DrawBatchFromClientArrays(const RoidResources& resources, RoidBatch* pbatch, RoidHandOvers* pparts)
{
    std::vector<GLuint>& indices = pbatch->indices;
    pbatch->vertices.clear();
    indices.clear();
    size_t partEnds[RoidHandOvers::kMostEndBatchParts];
    size_t cParts = 0;
    const size_t count = pbatch->placed.size();
    for (size_t i = 0; i < count; ++i) {
        const Placed& placed = pbatch->placed[i];
        AppendMesh(resources.GetMesh(placed.size, placed.level), placed.pos, pbatch->vertices.size(), &pbatch->vertices,
                   &indices);
        if (pparts != nullptr && pparts->PassesInEndBatch(i, i + 1, count))
            partEnds[cParts++] = indices.size();
    }
    if (indices.empty())
        return;
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, pbatch->vertices.data());
    size_t first = 0;
    for (size_t part = 0; part <= cParts; ++part) {
        const size_t end = part < cParts ? partEnds[part] : indices.size();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT, indices.data() + first);
        if (part < cParts)
            HandOver(pparts);
        first = end;
    }
}

// Per block one translation and one draw of all its asteroids' ranges; the
// off-site asteroids one by one from the shared spheres.
void DrawBatchFromBuffers(RoidBatch* pbatch, RoidHandOvers* pparts)
{
    const StaticBuffers& b = pbatch->buffers;
    std::vector<HomeDraw>& homeDraws = pbatch->homeDraws;
    std::vector<GLsizei>& drawCounts = pbatch->drawCounts;
    std::vector<const GLvoid*>& drawOffsets = pbatch->drawOffsets;
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
    // By block, then by place in the index buffer, so that neighbouring
    // ranges join.
    std::sort(homeDraws.begin(), homeDraws.end(), [](const HomeDraw& p, const HomeDraw& q) {
        if (!std::equal(p.block, p.block + 3, q.block))
            return std::lexicographical_compare(p.block, p.block + 3, q.block, q.block + 3);
        return p.range.first < q.range.first;
    });
    for (size_t first = 0; first < homeDraws.size();) {
        const int* block = homeDraws[first].block;
        drawCounts.clear();
        drawOffsets.clear();
        size_t next = first;
        IndexRange run = homeDraws[first].range;
        for (++next; next < homeDraws.size() && std::equal(block, block + 3, homeDraws[next].block); ++next) {
            const IndexRange& range = homeDraws[next].range;
            if (range.first == run.first + run.count) {
                run.count += range.count;
                continue;
            }
            drawCounts.push_back(run.count);
            drawOffsets.push_back(run.Offset());
            run = range;
        }
        drawCounts.push_back(run.count);
        drawOffsets.push_back(run.Offset());
        glPushMatrix();
        glTranslated(block[0], block[1], block[2]);
        glMultiDrawElements(GL_TRIANGLES, drawCounts.data(), GL_UNSIGNED_INT, drawOffsets.data(),
                            static_cast<GLsizei>(drawCounts.size()));
        glPopMatrix();
        if (pparts != nullptr && pparts->PassesInEndBatch(first, next, homeDraws.size()))
            HandOver(pparts);
        first = next;
    }
    for (const Placed& placed : pbatch->placed) {
        const IndexRange& range = b.shared[placed.size][placed.level];
        if (range.count == 0)
            continue;
        glPushMatrix();
        glTranslated(placed.pos.x, placed.pos.y, placed.pos.z);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, range.Offset());
        glPopMatrix();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace

void Roid::DrawBatch(RoidResources& resources, bool fInParts)
{
    RoidBatch& batch = resources.Batch();
    RoidHandOvers* pparts = fInParts ? &resources.m_handOvers : nullptr;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (batch.buffers.fExist) {
        MakeNewHomes(resources);
        DrawBatchFromBuffers(&batch, pparts);
    } else
        DrawBatchFromClientArrays(resources, &batch, pparts);
    glPopClientAttrib();
    batch.placed.clear();
    batch.homeDraws.clear();
}

void Roid::RenderSoFar(RoidResources& resources)
{
    DrawBatch(resources, false);
    HandOver(&resources.m_handOvers);
}

void Roid::RenderEnd(RoidResources& resources)
{
    DrawBatch(resources, true);
    glDisable(GL_TEXTURE_2D);
}
