// A process that ends without Application::Reset while scene objects are alive: the
// objects are torn down once, in the engine's own order, before the state their hooks
// use goes away.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
int reportFd = -1;

struct ExitWitness : Component {
    Routine Forever() {
        for (;;) co_await NextFrame();
    }
    void OnStart() override { StartRoutine(Forever()); }
    void OnDisable() override { Report('d'); }
    void OnDestroy() override { Report('x'); }
    static void Report(char c) {
        if (reportFd >= 0 && write(reportFd, &c, 1) != 1) _exit(5);
    }
};
}  // namespace

class ExitTeardownTest : public testing_support::EngineTest {};

TEST_F(ExitTeardownTest, ObjectsAliveAtExitAreTornDownBeforeTheEnginesStateGoes) {
    {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            reportFd = pipeFds[1];
            // Cameras, renderers, canvases, bodies and sounds, some made only now, so
            // that their lists are younger than the scenes holding them.
            auto* world = GameObject::Create("World");
            world->AddComponent<Camera>();
            world->AddComponent<Canvas>();
            auto* thing = GameObject::Create("Thing", world->GetTransform());
            thing->AddComponent<SpriteRenderer>();
            thing->AddComponent<Rigidbody2D>();
            thing->AddComponent<CircleCollider2D>();
            thing->AddComponent<AudioSource>();
            auto* kept = GameObject::Create("Kept");
            kept->AddComponent<ExitWitness>();
            engine::SceneManager::DontDestroyOnLoad(kept);
            GameObject::Create("Witness")->AddComponent<ExitWitness>();
            Frames(2);
            // Through the static destructors, as a return from main goes.
            std::exit(0);
        }
        close(pipeFds[1]);
        std::string reports;
        char c;
        while (read(pipeFds[0], &c, 1) == 1) reports += c;
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        // Each witness disabled then destroyed, once.
        EXPECT_EQ(reports, "dxdx");
    }
}
